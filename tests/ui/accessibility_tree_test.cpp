// Every control of the built screens is on the accessibility tree with a role and a name. Each
// screen's whole item tree is walked: every item that takes a tap and shows the pointing hand (the
// app's mark of a control) must be a node of the tree, or lie inside the node of its control, and
// that node must say what it is and carry a name. Every node of a control's role needs a name too.

#include "ui/release/library_menus.h"
#include "player/play_state.h"
#include "spotify/auth/spotify_account.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/popups/popups.h"
#include "ui/kit/tracks/kit_tracks.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <functional>

// Each macro refers to the plugin of a statically linked QML module, so the linker keeps it and
// the module can be imported at run time.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// An object without a cursorShape property gives an invalid QVariant, which reads as 0, the arrow
// cursor, and so counts as no hand.
bool pointingCursor(const QObject *object)
{
    const int shape = object->property("cursorShape").toInt();
    return shape == Qt::PointingHandCursor || shape == Qt::SizeHorCursor;
}

// A control for the pointer: a tap handler beside a hover handler with the hand, or a mouse area
// with the hand (or the slider's left-right arrows).
bool takesTaps(const QQuickItem *item)
{
    // For an item this takes its ancestors into account, so a control in a disabled part of the
    // screen is left out.
    if (!item->isEnabled())
        return false;
    // A mouse area's own "enabled" says whether it takes the pointer.
    if (item->inherits("QQuickMouseArea"))
        return item->property("enabled").toBool() && (item->acceptedMouseButtons() & Qt::LeftButton) && pointingCursor(item);
    // Handlers are QObject children of their item and not child items, so children() is read here.
    // Both must belong to this same item: a tap handler without the hand, or the hand without a
    // tap handler, gives false.
    bool tap = false;
    bool hand = false;
    const QObjectList children = item->children();
    for (const QObject *child : children) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
            && (child->property("acceptedButtons").toInt() & Qt::LeftButton))
            tap = true;
        if (child->inherits("QQuickHoverHandler") && child->property("enabled").toBool() && pointingCursor(child))
            hand = true;
    }
    return tap && hand;
}

// Both passes of treeProblems() depend on this list. A tappable item whose node has a role outside
// it, such as StaticText, is reported, while a node with such a role that takes no taps may go
// without a name.
bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Slider:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// Every node of the window's accessibility tree, by the item it stands for.
void collectNodes(QAccessibleInterface *node, QHash<QObject *, QAccessibleInterface *> &nodes)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // An object already in the map is not entered again, which also ends the recursion if the
        // tree leads back to it. A child without an interface or an object is skipped with
        // everything below it.
        if (!child || !child->object() || nodes.contains(child->object()))
            continue;
        nodes.insert(child->object(), child);
        collectNodes(child, nodes);
    }
}

// Gives the item and up to five ancestors, nearest first, so that a message can be traced to its
// place in the QML. An item without an objectName goes by its class name up to the first
// underscore: a HoverScale_QMLTYPE_12 reads HoverScale, and an item named play in an unnamed
// Column reads "play < QQuickColumn".
QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *at = item; at && path.size() < 6; at = at->parentItem()) {
        const QString name = at->objectName();
        path << (name.isEmpty() ? QString::fromLatin1(at->metaObject()->className()).section(QLatin1Char('_'), 0, 0) : name);
    }
    return path.join(QStringLiteral(" < "));
}

// Collects hidden and disabled items as well; treeProblems() sorts them out afterwards.
void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    items << item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectItems(child, items);
}

// What is wrong with the window's tree now; empty when every control is named.
QStringList treeProblems(QQuickWindow &window)
{
    QHash<QObject *, QAccessibleInterface *> nodes;
    collectNodes(QAccessible::queryAccessibleInterface(&window), nodes);
    QStringList problems;
    QList<QQuickItem *> items;
    collectItems(window.contentItem(), items);
    for (QQuickItem *item : std::as_const(items)) {
        if (!shownOnScreen(item) || !takesTaps(item))
            continue;
        // The item's own node, or that of the control it is part of; never one of another control.
        QAccessibleInterface *node = nodes.value(item);
        bool hidden = false;
        // Climbs only while no node is found and stops at the first ancestor that is itself a
        // control. A plain wrapper's node is accepted for the item, but a heart without a node
        // inside a tappable row is a problem even when the row has a node, because a screen reader
        // would then offer the row alone.
        for (QQuickItem *at = item->parentItem(); at && !node && !hidden; at = at->parentItem()) {
            hidden = takesTaps(at);
            node = hidden ? nullptr : nodes.value(at);
        }
        if (!node) {
            problems << (hidden ? QStringLiteral("%1 lies inside another control and is not on the tree")
                                : QStringLiteral("%1 is not on the tree"))
                            .arg(describe(item));
            continue;
        }
        // The role is checked before the name, so this pass adds one message at most for an item.
        // The role number is printed in hexadecimal: StaticText, 0x29, reads 29.
        if (!isControlRole(node->role()))
            problems << QStringLiteral("%1 has no control's role (%2)").arg(describe(item)).arg(int(node->role()), 0, 16);
        else if (node->text(QAccessible::Name).trimmed().isEmpty())
            problems << QStringLiteral("%1 has no name").arg(describe(item));
    }
    // The second pass starts from the nodes, so it also reaches controls that takesTaps() does not
    // recognise, such as a text field without the hand. A tappable item with a control's role and
    // no name is therefore listed twice, once by each pass. The order of these messages follows
    // the hash and is not fixed.
    for (auto at = nodes.cbegin(); at != nodes.cend(); ++at) {
        QAccessibleInterface *node = at.value();
        auto *item = qobject_cast<QQuickItem *>(at.key());
        if (item && shownOnScreen(item) && isControlRole(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            problems << QStringLiteral("%1 is a control without a name").arg(describe(item));
    }
    return problems;
}

Track song(const QString &id, const QString &title, const QString &artistId)
{
    Track track;
    track.id = id;
    track.title = title;
    track.artist = QStringLiteral("Lumen Tide");
    track.artistId = artistId;
    track.duration = 200;
    return track;
}

Collection playlist(const QString &id, const QString &name)
{
    Collection collection;
    collection.id = id;
    collection.name = name;
    collection.trackCount = 12;
    return collection;
}


// One built screen: brings the shell into it.
using Screen = std::function<bool(StoreFixture &, RootViewWindow &)>;

} // namespace

// Lets a Screen travel in a QVariant, which addColumn() and QFETCH need. The macro specialises a
// Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Screen)

class AccessibilityTreeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the Spotify requests to this machine instead of the real service. The variables
        // must be in place before the rows run, since linkSpotify() is followed by a profile
        // fetch.
        qputenv("TALLOWEN_SPOTIFY_API_URL", "http://127.0.0.1:9");
        qputenv("TALLOWEN_SPOTIFY_ACCOUNTS_URL", "http://127.0.0.1:9");
    }

    // Each row carries a function that brings the shell to one state and returns false if it did
    // not get there, which fails the test before the tree is walked. The functions run only after
    // this method has returned, with a fixture and shell of their own, so they must not refer to
    // its locals.
    void everyControlHasARoleAndAName_data()
    {
        QTest::addColumn<Screen>("screen");

        QTest::newRow("the shell with nothing playing") << Screen([](StoreFixture &, RootViewWindow &) { return true; });
        QTest::newRow("a song playing") << Screen([](StoreFixture &fixture, RootViewWindow &) {
            fixture.player->setCurrentTrack(song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")));
            fixture.player->setState(PlayState::Playing);
            return true;
        });
        QTest::newRow("Spotify linked, with playlists") << Screen([](StoreFixture &fixture, RootViewWindow &) {
            // The playlists are set before the link, so that a load following it finds them.
            fixture.spotifyClient->setCollections({playlist(QStringLiteral("p1"), QStringLiteral("Night Drives")),
                                                   playlist(QStringLiteral("p2"), QStringLiteral("Shared Mix"))},
                                                  {}, false);
            fixture.player->setCurrentTrack(song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")));
            return fixture.linkSpotify();
        });
        QTest::newRow("a sidebar flyout") << Screen([](StoreFixture &fixture, RootViewWindow &shell) {
            QQuickItem *tile = nullptr;
            // The lambda assigns tile while it waits, so success also means that tile is not null.
            if (!QTest::qWaitFor([&] { return (tile = shell.item(QStringLiteral("sidebarTile_liked"))) != nullptr; }))
                return false;
            fixture.clock.advance(1000); // the list's first layout counts as a scroll
            // The pointer first rests away from the tile, so that the next move enters it and
            // starts the hover.
            QTest::mouseMove(&shell.window, QPoint(640, 400));
            QTest::mouseMove(&shell.window, centreOf(tile));
            QObject *state = tile->property("flyoutState").value<QObject *>();
            if (!QTest::qWaitFor([&] { return state->property("overlayShown").toBool(); }))
                return false;
            // The shell runs on the fixture's manual clock, so the opening needs this push to go
            // on. The wait then asks for an expansion of exactly 1.0, so that the tree is not
            // walked with the flyout half open.
            fixture.clock.advance(300);
            return QTest::qWaitFor([&] { return state->property("expansion").toDouble() == 1.0; });
        });
        QTest::newRow("the sleep timer panel") << Screen([](StoreFixture &fixture, RootViewWindow &shell) {
            fixture.player->setCurrentTrack(song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")));
            QQuickItem *moon = shell.item(QStringLiteral("sleepTimerPress"));
            if (!moon)
                return false;
            // The panel is opened by a click at the moon's centre, so the row also depends on the
            // moon taking the tap there.
            QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(moon));
            return QTest::qWaitFor([&] { return shell.item(QStringLiteral("sleepTimerPanel")) != nullptr; });
        });
        QTest::newRow("the song menu") << Screen([](StoreFixture &, RootViewWindow &shell) {
            // The menu is given a position on the screen, not in the window, hence the mapping.
            const QPointF at = shell.window.mapToGlobal(QPoint(400, 300));
            return KitContext::of(shell.engine).tracks().showTrackMenu(shell.item(QStringLiteral("appShell")),
                                                       song(QStringLiteral("t2"), QStringLiteral("Tidewater"), QStringLiteral("a1")), at)
                != nullptr;
        });
        QTest::newRow("the add-to-playlist dialog") << Screen([](StoreFixture &fixture, RootViewWindow &shell) {
            fixture.spotifyClient->setCollections({playlist(QStringLiteral("p1"), QStringLiteral("Night Drives"))}, {}, false);
            if (!fixture.linkSpotify())
                return false;
            QObject *dialog = KitContext::of(shell.engine).tracks().showAddToPlaylistDialog(
                shell.item(QStringLiteral("appShell")), song(QStringLiteral("t2"), QStringLiteral("Tidewater"), QStringLiteral("a1")));
            // A dialog that was created may still be opening, so its opened property is awaited as
            // well.
            return dialog && QTest::qWaitFor([&] { return dialog->property("opened").toBool(); });
        });
        // The library screens: an editable playlist's page with its song rows and buttons, its
        // menu, the playlist editor and the folder picker.
        const auto openPlaylist = [](StoreFixture &fixture, RootViewWindow &shell) {
            // The four rows below share these steps. The result is the opened playlist, or an
            // empty optional when the link fails or the song rows do not appear, and the callers
            // turn the latter into a failed row.
            Collection mix = playlist(QStringLiteral("p1"), QStringLiteral("Night Drives"));
            mix.source = QStringLiteral("spotify");
            // The fake client gets the playlist, the right to edit it and its songs before the
            // link and before openRelease(), so that neither meets a half-filled client.
            fixture.spotifyClient->setCollections({mix}, {}, false);
            fixture.spotifyClient->editable.insert(mix.id);
            fixture.spotifyClient->tracks.insert(mix.id, {song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")),
                                                          song(QStringLiteral("t2"), QStringLiteral("Tidewater"), QStringLiteral("a1"))});
            // The returns spell out the type because a lambda without a declared return type must
            // return the same type everywhere; a bare std::nullopt would not compile beside them.
            if (!fixture.linkSpotify())
                return std::optional<Collection>();
            fixture.store().openRelease(mix);
            // Waits for the row of the second song, t2, and not just for the page, so that there
            // are song rows to walk.
            if (!QTest::qWaitFor([&] { return shell.item(QStringLiteral("songSlot_t2#0")) != nullptr; }))
                return std::optional<Collection>();
            return std::optional<Collection>(mix);
        };
        // openPlaylist is copied into the function, as the local one is gone by the time the row
        // runs.
        QTest::newRow("a playlist's page") << Screen([openPlaylist](StoreFixture &fixture, RootViewWindow &shell) {
            return openPlaylist(fixture, shell).has_value();
        });
        QTest::newRow("a playlist's menu") << Screen([openPlaylist](StoreFixture &fixture, RootViewWindow &shell) {
            const std::optional<Collection> mix = openPlaylist(fixture, shell);
            // This object ends with the function, before the tree is walked, so the row relies on
            // the opened menu outliving it.
            LibraryMenus menus(&fixture.store());
            // The && keeps *mix from being read when the playlist did not open.
            return mix && menus.showPlaylistMenu(shell.item(QStringLiteral("releasePage")), *mix,
                                                 shell.window.mapToGlobal(QPoint(400, 300)));
        });
        QTest::newRow("the playlist editor") << Screen([openPlaylist](StoreFixture &fixture, RootViewWindow &shell) {
            const std::optional<Collection> mix = openPlaylist(fixture, shell);
            if (!mix)
                return false;
            LibraryMenus menus(&fixture.store());
            menus.openPlaylistEditor(shell.item(QStringLiteral("releasePage")), QVariant::fromValue(*mix));
            return QTest::qWaitFor([&] { return shell.item(QStringLiteral("playlistEditor")) != nullptr; });
        });
        QTest::newRow("the folder picker") << Screen([openPlaylist](StoreFixture &fixture, RootViewWindow &shell) {
            const std::optional<Collection> mix = openPlaylist(fixture, shell);
            if (!mix)
                return false;
            // The folder is made before the playlist is moved into it, so the picker opens for a
            // playlist that already has a folder.
            fixture.store().createFolder(QStringLiteral("Evening"));
            fixture.store().moveToFolder(mix->id, std::optional<QString>(QStringLiteral("Evening")));
            LibraryMenus menus(&fixture.store());
            menus.choosePlaylistFolder(shell.item(QStringLiteral("releasePage")), *mix);
            return QTest::qWaitFor([&] { return shell.item(QStringLiteral("noFolderChoice")) != nullptr; });
        });
        QTest::newRow("a toast with Undo") << Screen([](StoreFixture &, RootViewWindow &shell) {
            // The callback does nothing; it is there to give the toast an action for its Undo
            // button.
            Popups::showToast(shell.item(QStringLiteral("appShell")), QStringLiteral("Got it."), [] {});
            return QTest::qWaitFor([&] { return shell.item(QStringLiteral("toastUndo"))->isVisible(); });
        });
        QTest::newRow("song rows") << Screen([](StoreFixture &fixture, RootViewWindow &shell) {
            // The playing song is also the first row below, so the walk meets the row of the
            // current song beside one that is not playing.
            fixture.player->setCurrentTrack(song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")));
            QQmlComponent rows(&shell.engine);
            // The QML text is given directly, so the qrc address serves only as its base address
            // and in error messages.
            rows.setData(R"(
                import QtQuick
                import Tallowen.Kit
                Column {
                    property var songs: []
                    Repeater {
                        model: parent.songs
                        delegate: TrackRow { required property var modelData; required property int index
                                             width: 600; track: modelData; index: index; queue: parent.songs
                                             showCover: true; onRemove: function() {} }
                    }
                })",
                         QUrl(QStringLiteral("qrc:/rows.qml")));
            auto *column = qobject_cast<QQuickItem *>(rows.create());
            if (!column)
                return false;
            // The Repeater's model is bound to songs, so setting it after create() builds the
            // rows. The second song has an empty artistId, so a row without an artist to refer to
            // is walked too.
            column->setProperty("songs", QVariant::fromValue(QList<Track>{
                song(QStringLiteral("t1"), QStringLiteral("Harbour Lights"), QStringLiteral("a1")),
                song(QStringLiteral("t2"), QStringLiteral("Tidewater"), QString())}));
            // The two parents do different work: the parent item puts the column on the page, and
            // the QObject parent owns it, so that it is deleted with the shell's root.
            column->setParentItem(shell.item(QStringLiteral("pageArea")));
            column->setParent(shell.root.get());
            return true;
        });
    }

    void everyControlHasARoleAndAName()
    {
        QFETCH(Screen, screen);
        // Each row gets a new fixture and shell, so nothing one screen changed reaches the next.
        // The shell is declared last and so destroyed first, while the store and the clock it was
        // given still exist.
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store, QSize(1280, 800), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QVERIFY(screen(fixture, shell));
        // Lets events queued by the last step run before the tree is read.
        QCoreApplication::processEvents();

        const QStringList problems = treeProblems(shell.window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
    }

    // The walk itself finds what it is for: a control without a name, a tap target with the hand
    // that is no node of the tree, and one whose node is taken out of the tree.
    void theWalkCatchesUnnamedAndHiddenControls()
    {
        // The engine is declared before the window and the root item, so it is destroyed after
        // both.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(400, 300);
        QQmlComponent component(&engine);
        // Besides the three faulty controls the column holds a correct one, "fine", which shows
        // that the walk does not simply report everything.
        component.setData(R"(
            import QtQuick
            import Tallowen.Kit
            Column {
                HoverScale { objectName: "unnamed"; width: 40; height: 40; tappable: true }
                HoverScale {
                    objectName: "outer"; width: 200; height: 40; tappable: true; Accessible.name: "Row"
                    HoverScale {
                        objectName: "inner"; width: 40; height: 40; tappable: true; Accessible.name: "Heart"
                        Accessible.ignored: true
                    }
                }
                Item {
                    objectName: "bare"; width: 40; height: 40
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler {}
                }
                HoverScale { objectName: "fine"; width: 40; height: 40; tappable: true; Accessible.name: "Fine" }
            })",
                          QUrl(QStringLiteral("qrc:/walk.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        // This only places the item in the window; the unique_ptr still owns it and deletes it
        // before the window goes.
        root->setParentItem(window.contentItem());
        window.show();
        // The walk passes over items that are not shown, so without this wait it could miss the
        // very faults it should find.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString problems = treeProblems(window).join(QLatin1Char('\n'));
        QVERIFY2(problems.contains(QStringLiteral("unnamed")), qPrintable(problems));
        // The separator makes sure that the match is inner with its ancestors after it. Its node
        // is ignored and the climb stops at outer, which is a control itself, so the name "Row"
        // does not cover the heart.
        QVERIFY2(problems.contains(QStringLiteral("inner < ")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("bare")), qPrintable(problems));
        // The search runs over the joined messages, so no other name in this QML may contain
        // "fine".
        QVERIFY2(!problems.contains(QStringLiteral("fine")), qPrintable(problems));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc file has to be included after it;
// the test slots are found through that meta-object.
QTEST_MAIN(AccessibilityTreeTest)
#include "accessibility_tree_test.moc"
