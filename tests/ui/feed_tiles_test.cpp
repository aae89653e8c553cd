// The feed's tiles and layouts as a user meets them, on the real QML over a store on fake
// services: every layout at several sizes of list keeps its tiles apart and inside its frame, a tap
// on the current song toggles it, the song menu offers what its caller allows, the keyboard plays
// and opens the menu, and the looks that carry a meaning (a failed cover, lite mode, the entrance)
// show as they should.

#include "support/fakes/audius/fake_audius.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/browse/feed_list.h"
#include "ui/kit/env/kit.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"
#include "ui/shell/store_track_actions.h"

#include <QAccessible>
#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)

namespace {

// Songs with the texts that stretch a tile: long titles with a featured part, long artist names,
// a chart label on every third one.
Track song(int number)
{
    Track track;
    track.id = QStringLiteral("s%1").arg(number);
    track.title = number % 2 ? QStringLiteral("Harbour Lights Over the Long Quiet Water %1 (feat. Somebody Else)").arg(number)
                             : QStringLiteral("Song %1").arg(number);
    track.artist = number % 2 ? QStringLiteral("The Extraordinarily Long Named Orchestra of Nowhere") : QStringLiteral("Ana");
    track.artistId = QStringLiteral("a%1").arg(number % 4);
    track.duration = number % 5 ? 180 + number : 0;
    track.plays = number % 3 ? 1000 * number : 0;
    if (number % 3 == 0)
        track.label = QStringLiteral("United Kingdom \u00B7 #%1 of the weekly chart, climbing").arg(number + 1);
    return track;
}

QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list << song(i);
    return list;
}

// The box of an item in the coordinates of `root`, from the layout's own geometry: positions add
// up, turns, tilts and hover growth do not count.
QRectF boxIn(const QQuickItem *item, const QQuickItem *root)
{
    QPointF at;
    for (const QQuickItem *step = item; step && step != root; step = step->parentItem())
        at += step->position();
    return QRectF(at, item->size());
}

bool shownUpTo(const QQuickItem *item, const QQuickItem *root)
{
    for (const QQuickItem *step = item; step; step = step->parentItem()) {
        if (!step->isVisible() || step->opacity() <= 0 || step->scale() <= 0)
            return false;
        if (step == root)
            return true;
    }
    return true;
}

void collect(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (wanted(child))
            found << child;
        collect(child, wanted, found);
    }
}

QList<QQuickItem *> named(QQuickItem *root, const QString &name, bool onlyShown = true)
{
    QList<QQuickItem *> found;
    collect(root, [&](QQuickItem *item) { return item->objectName() == name && (!onlyShown || shownUpTo(item, root)); }, found);
    return found;
}

// The nearest item between `item` and `root` that cuts what it holds to its box.
const QQuickItem *clipperBetween(const QQuickItem *item, const QQuickItem *root)
{
    for (const QQuickItem *step = item->parentItem(); step && step != root; step = step->parentItem()) {
        if (step->clip() || (step->property("radius").toDouble() > 0 && step->inherits("QQuickItem")
                                 && QByteArray(step->metaObject()->className()).startsWith("RoundedFace")))
            return step;
    }
    return nullptr;
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5;
}

bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.top() >= outer.top() - 0.5
        && inner.right() <= outer.right() + 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2  %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

const QStringList TextParts{QStringLiteral("tileTitle"), QStringLiteral("tileArtist"), QStringLiteral("tileTime"),
                            QStringLiteral("labelChip"), QStringLiteral("spotlightLabel")};
const QStringList PictureParts{QStringLiteral("tileCover"), QStringLiteral("vinylDisc"), QStringLiteral("rankNumeral"),
                               QStringLiteral("rankCard")};

// The real tiles in a window over the store: the store's Player is a FakePlayer, the menus carry
// their choices out through the store.
class Scene
{
public:
    Scene()
    {
        store = &fixture.startPastGates();
        kit = &ScreenContexts(engine, store).kit;
        kit->environment().setReduceMotion(true);
        actions = std::make_unique<StoreTrackActions>(*store);
        kit->tracks().setActions(actions.get());
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1400, 1100);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    ~Scene()
    {
        views.clear();
        kit->tracks().setActions(nullptr);
    }

    QQuickItem *make(const QString &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Tallowen.Core\nimport Tallowen.Kit\nimport Tallowen.Browse\n" + qml).toUtf8(),
                          QUrl(QStringLiteral("qrc:/feed-tiles-test/Scene.qml")));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        QVariantMap all = properties;
        all.insert(QStringLiteral("items"), QVariant::fromValue(&list));
        QObject *created = component.createWithInitialProperties(all);
        auto *item = qobject_cast<QQuickItem *>(created);
        if (!item) {
            qWarning() << component.errorString();
            delete created;
            return nullptr;
        }
        item->setParentItem(window.contentItem());
        item->setPosition(QPointF(60, 40));
        views.emplace_back(item);
        QQuickTest::qWaitForPolish(&window);
        return item;
    }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&window, button, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The song menu open in the window, if any: its entries' values, a divider as "-".
    QQuickItem *openMenu() const
    {
        QList<QQuickItem *> menus;
        collect(window.contentItem(), [](QQuickItem *item) { return item->property("entries").isValid() && item->property("caller").isValid(); }, menus);
        return menus.isEmpty() ? nullptr : menus.first();
    }
    QStringList menuValues() const
    {
        QStringList values;
        if (QQuickItem *menu = openMenu()) {
            for (const QVariant &entry : menu->property("entries").toList()) {
                const QVariantMap map = entry.toMap();
                values << (map.value(QStringLiteral("divider")).toBool() ? QStringLiteral("-") : map.value(QStringLiteral("value")).toString());
            }
        }
        return values;
    }
    void closeMenu()
    {
        if (QQuickItem *menu = openMenu())
            QMetaObject::invokeMethod(menu, "close");
    }

    StoreFixture fixture;
    AppStore *store = nullptr;
    std::unique_ptr<StoreTrackActions> actions;
    QQmlEngine engine;
    KitContext *kit = nullptr;
    QQuickWindow window;
    FeedList list;
    std::vector<std::unique_ptr<QQuickItem>> views;
    bool exposed = false;
};

struct LayoutCase {
    QString qml;
    // How many songs it shows at most (0: every song of its range).
    int capacity;
    bool shelf;
    bool fan;
};

const QHash<QString, LayoutCase> &layouts()
{
    static const QHash<QString, LayoutCase> table{
        {QStringLiteral("spotlight"), {QStringLiteral("SpotlightCard { labelText: \"POPULAR NOW\" }"), 1, false, false}},
        {QStringLiteral("mosaic"), {QStringLiteral("MosaicLayout {}"), 5, false, false}},
        {QStringLiteral("mosaicFlip"), {QStringLiteral("MosaicLayout { flip: true }"), 5, false, false}},
        {QStringLiteral("records"), {QStringLiteral("RecordShelf { title: \"Spin these next\" }"), 0, true, false}},
        {QStringLiteral("quick"), {QStringLiteral("QuickPicksGrid {}"), 0, false, false}},
        {QStringLiteral("deck"), {QStringLiteral("CardDeck {}"), 0, false, true}},
        {QStringLiteral("cascade"), {QStringLiteral("CascadeRow {}"), 0, false, false}},
        {QStringLiteral("duo"), {QStringLiteral("DuoRow {}"), 2, false, false}},
        {QStringLiteral("circles"), {QStringLiteral("CircleShelf { title: \"On rotation\" }"), 0, true, false}},
        {QStringLiteral("tiles"), {QStringLiteral("TileGrid {}"), 0, false, false}},
        {QStringLiteral("rankShelf"), {QStringLiteral("RankShelf { title: \"Climbing the chart\" }"), 0, true, false}},
    };
    return table;
}

} // namespace

class FeedTilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_scene = std::make_unique<Scene>();
        QVERIFY(m_scene->exposed);
    }
    void cleanup()
    {
        m_scene.reset();
    }

    // Every layout with no song, one, a few, a full section's worth and (for the layouts that wrap
    // or scroll) many: its tiles stand apart and inside its frame, and each tile's texts, cover and
    // play button inside the tile, apart from each other. The first song is the current one, so
    // its play button shows and its texts make room for it. The deck and the cascade share one row
    // among their songs, so they get at most a full section's.
    void layoutsKeepTheirTilesApartAndInside_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("width");
        const QList<std::pair<QString, int>> full{
            {QStringLiteral("spotlight"), 1}, {QStringLiteral("mosaic"), 5}, {QStringLiteral("mosaicFlip"), 5},
            {QStringLiteral("records"), 8}, {QStringLiteral("quick"), 9}, {QStringLiteral("deck"), 7},
            {QStringLiteral("cascade"), 5}, {QStringLiteral("duo"), 2}, {QStringLiteral("circles"), 8},
            {QStringLiteral("tiles"), 8}, {QStringLiteral("rankShelf"), 10}};
        for (const auto &[layout, fullCount] : full) {
            QList<int> counts{0, 1, 3, fullCount};
            if (layout != QLatin1String("deck") && layout != QLatin1String("cascade"))
                counts << 30;
            for (double width : {900.0, 1280.0}) {
                for (int count : counts)
                    QTest::addRow("%s, %d songs, %d px", qPrintable(layout), count, int(width)) << layout << count << width;
            }
        }
    }
    void layoutsKeepTheirTilesApartAndInside()
    {
        QFETCH(QString, layout);
        QFETCH(int, count);
        QFETCH(double, width);
        const LayoutCase &kind = layouts()[layout];
        Scene &scene = *m_scene;
        scene.list.setTracks(songs(count));
        if (count > 0)
            QCoro::waitFor(scene.fixture.player->play(song(0), scene.list.tracks(), 0));

        QVariantMap properties{{QStringLiteral("width"), width}};
        if (layout == QLatin1String("spotlight"))
            properties.insert(QStringLiteral("track"), QVariant::fromValue(song(0)));
        else if (layout != QLatin1String("mosaic") && layout != QLatin1String("mosaicFlip") && layout != QLatin1String("duo"))
            properties.insert(QStringLiteral("end"), count);
        QQuickItem *view = scene.make(kind.qml, properties);
        QVERIFY(view);

        // The frame: the layout's box, or for a shelf its list's box along the whole scroll.
        QRectF frame(0, 0, view->width(), view->height());
        if (kind.shelf) {
            QQuickItem *list = itemNamed(view, QStringLiteral("shelfList"));
            QVERIFY(list);
            QCOMPARE(list->property("count").toInt(), count);
            const QRectF box = boxIn(list, view);
            frame = QRectF(box.left(), box.top(), qMax(box.width(), list->property("contentWidth").toDouble()), box.height());
        }
        if (kind.fan && count > 0) {
            QQuickItem *fan = itemNamed(view, QStringLiteral("deckFan"));
            QQuickItem *caption = itemNamed(view, QStringLiteral("deckCaption"));
            QVERIFY(fan && caption);
            QVERIFY2(!overlaps(boxIn(fan, view), boxIn(caption, view)), "the deck's caption lies under the fan");
            QVERIFY(inside(boxIn(caption, view), frame));
            frame = boxIn(fan, view);
        }

        QList<QQuickItem *> tiles = named(view, QStringLiteral("feedTile"));
        if (view->objectName() == QLatin1String("spotlightCard") && view->isVisible())
            tiles << view;
        if (kind.shelf)
            QVERIFY(tiles.size() == count || (count > 4 && tiles.size() >= 4));
        else
            QCOMPARE(tiles.size(), kind.capacity ? qMin(count, kind.capacity) : count);
        if (count == 0 && !kind.shelf)
            QCOMPARE(view->height(), 0.0);

        for (int i = 0; i < tiles.size(); ++i) {
            const QRectF tile = boxIn(tiles[i], view);
            QVERIFY2(tile.width() > 0 && tile.height() > 0, qPrintable(describe(tile)));
            QVERIFY2(inside(tile, frame), qPrintable(QStringLiteral("tile %1 %2 outside %3").arg(i).arg(describe(tile), describe(frame))));
            for (int j = i + 1; j < tiles.size() && !kind.fan; ++j) {
                const QRectF other = boxIn(tiles[j], view);
                QVERIFY2(!overlaps(tile, other), qPrintable(QStringLiteral("tiles %1 and %2 overlap: %3 %4").arg(i).arg(j).arg(describe(tile), describe(other))));
            }

            // The tile's own parts.
            QQuickItem *t = tiles[i];
            QList<std::pair<QString, QRectF>> texts;
            for (const QString &name : TextParts) {
                for (QQuickItem *part : named(t, name)) {
                    if (part->property("text").isValid() && part->property("text").toString().isEmpty())
                        continue;
                    texts.append({name, boxIn(part, t)});
                }
            }
            QList<QRectF> buttons;
            for (QQuickItem *button : named(t, QStringLiteral("tilePlayButton"))) {
                if (button->property("shown").toBool())
                    buttons << boxIn(button, t);
            }
            QList<QRectF> pictures;
            for (const QString &name : PictureParts) {
                for (QQuickItem *part : named(t, name)) {
                    QRectF box = boxIn(part, t);
                    // A cover that leans out past the edge is cut by the face it stands in.
                    if (const QQuickItem *clipper = clipperBetween(part, t))
                        box = box.intersected(boxIn(clipper, t));
                    QVERIFY2(inside(box, QRectF(QPointF(), t->size())), qPrintable(QStringLiteral("%1 of tile %2 %3 outside %4").arg(name).arg(i).arg(describe(box), describe(QRectF(QPointF(), t->size())))));
                    if (name == QLatin1String("tileCover") && !inside(QRectF(QPointF(), t->size()), box))
                        pictures << box;
                }
            }
            for (int a = 0; a < texts.size(); ++a) {
                const auto &[name, box] = texts[a];
                QVERIFY2(inside(box, QRectF(QPointF(), t->size())), qPrintable(QStringLiteral("%1 of tile %2 %3 outside %4").arg(name).arg(i).arg(describe(box), describe(QRectF(QPointF(), t->size())))));
                for (int b = a + 1; b < texts.size(); ++b)
                    QVERIFY2(!overlaps(box, texts[b].second), qPrintable(QStringLiteral("%1 and %2 of tile %3 overlap").arg(name, texts[b].first).arg(i)));
                for (const QRectF &button : buttons)
                    QVERIFY2(!overlaps(box, button), qPrintable(QStringLiteral("%1 of tile %2 under the play button").arg(name).arg(i)));
                for (const QRectF &cover : pictures)
                    QVERIFY2(!overlaps(box, cover), qPrintable(QStringLiteral("%1 of tile %2 over the cover %3").arg(name).arg(i).arg(describe(cover))));
            }
        }
    }

    // A tap on another song plays the whole list from it; on the current song it pauses, and a
    // second tap resumes: the Player is toggled, never started again, and the queue stays.
    void aTapOnTheCurrentSongToggles()
    {
        Scene &scene = *m_scene;
        scene.list.setTracks(songs(40));
        QQuickItem *view = scene.make(QStringLiteral("TileGrid { width: 1000 }"), {{QStringLiteral("start"), 22}, {QStringLiteral("end"), 30}});
        QVERIFY(view);
        const QList<QQuickItem *> tiles = named(view, QStringLiteral("feedTile"));
        QCOMPARE(tiles.size(), 8);
        FakePlayer &player = *scene.fixture.player;

        scene.click(tiles[2]);
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.plays.last().id, QStringLiteral("s24"));
        QCOMPARE(player.queue().size(), 40);
        QCOMPARE(player.lastIndex, std::optional<int>(24));
        QVERIFY(tiles[2]->property("current").toBool());
        QVERIFY(tiles[2]->property("playing").toBool());
        QVERIFY(itemNamed(tiles[2], QStringLiteral("tilePlayButton"))->property("shown").toBool());
        QVERIFY(!itemNamed(tiles[3], QStringLiteral("tilePlayButton"))->property("shown").toBool());

        scene.click(tiles[2]);
        scene.click(tiles[2]);
        QCOMPARE(player.toggles, 2);
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.queue().size(), 40);

        // Paused, the tile stays the current one and the spotlight's pill offers to resume.
        player.setState(PlayState::Paused);
        QVERIFY(tiles[2]->property("current").toBool());
        QVERIFY(!tiles[2]->property("playing").toBool());
        QQuickItem *card = scene.make(QStringLiteral("SpotlightCard { width: 1000; labelText: \"TOP PICK\" }"),
                                      {{QStringLiteral("track"), QVariant::fromValue(song(24))}});
        QCOMPARE(itemNamed(card, QStringLiteral("playPillText"))->property("text").toString(), QStringLiteral("Resume"));
        player.setState(PlayState::Playing);
        QCOMPARE(itemNamed(card, QStringLiteral("playPillText"))->property("text").toString(), QStringLiteral("Pause"));
        scene.click(card);
        QCOMPARE(player.toggles, 3);

        // A spotlight whose song is not in the list stands for the list's first song.
        QQuickItem *stray = scene.make(QStringLiteral("SpotlightCard { width: 1000; labelText: \"TOP RESULT\" }"),
                                       {{QStringLiteral("track"), QVariant::fromValue(song(99))}});
        QCOMPARE(itemNamed(stray, QStringLiteral("playPillText"))->property("text").toString(), QStringLiteral("Play now"));
        scene.click(stray);
        QCOMPARE(player.plays.last().id, QStringLiteral("s0"));
        QCOMPARE(player.lastIndex, std::optional<int>(0));
    }

    // The song menu of a feed tile offers "Not Interested"; the search's top result does not.
    // Adding to a playlist is offered only while Spotify is linked.
    void theMenuOffersWhatItsCallerAllows_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QStringList>("values");
        const QString head = QStringLiteral("next,queue,radio,-,");
        auto values = [&](const QString &tail) { return (head + tail).split(QLatin1Char(',')); };
        const QString grid = QStringLiteral("TileGrid { width: 1000; end: 8 }");
        const QString explore = QStringLiteral("SpotlightCard { width: 1000; labelText: \"POPULAR NOW\" }");
        const QString search = QStringLiteral("SpotlightCard { width: 1000; labelText: \"TOP RESULT\"; offerNotInterested: false }");
        QTest::newRow("feed tile") << grid << false << values(QStringLiteral("like,link,hide"));
        QTest::newRow("feed tile, linked") << grid << true << values(QStringLiteral("add,like,link,hide"));
        QTest::newRow("explore spotlight") << explore << false << values(QStringLiteral("like,link,hide"));
        QTest::newRow("search spotlight") << search << false << values(QStringLiteral("like,link"));
        QTest::newRow("search spotlight, linked") << search << true << values(QStringLiteral("add,like,link"));
    }
    void theMenuOffersWhatItsCallerAllows()
    {
        QFETCH(QString, qml);
        QFETCH(bool, linked);
        QFETCH(QStringList, values);
        Scene &scene = *m_scene;
        scene.kit->environment().setSpotifyConnected(linked);
        scene.list.setTracks(songs(8));
        QQuickItem *view = scene.make(qml, {{QStringLiteral("track"), QVariant::fromValue(song(0))}});
        QVERIFY(view);
        QQuickItem *tile = named(view, QStringLiteral("feedTile")).value(0, view->objectName() == QLatin1String("spotlightCard") ? view : nullptr);
        QVERIFY(tile);

        // By the pointer's secondary button.
        scene.click(tile, Qt::RightButton);
        QTRY_VERIFY(scene.openMenu());
        QCOMPARE(scene.menuValues(), values);
        QCOMPARE(scene.openMenu()->property("track").value<Track>().id, QStringLiteral("s0"));
        scene.closeMenu();
        QTRY_VERIFY(!scene.openMenu());

        // By the menu key on the focused tile.
        tile->forceActiveFocus();
        QTest::keyClick(&scene.window, Qt::Key_Menu);
        QTRY_VERIFY(scene.openMenu());
        QCOMPARE(scene.menuValues(), values);
        scene.closeMenu();
        QCOMPARE(scene.fixture.player->plays.size(), 0);
    }

    // A choice in the menu is carried out for the song of the tile: "Not Interested" hides it.
    void theMenusChoiceActsOnTheTilesSong()
    {
        Scene &scene = *m_scene;
        scene.list.setTracks(songs(8));
        QQuickItem *view = scene.make(QStringLiteral("QuickPicksGrid { width: 1000; start: 3; end: 8 }"));
        QQuickItem *tile = named(view, QStringLiteral("feedTile")).value(1);
        QVERIFY(tile);
        scene.click(tile, Qt::RightButton);
        QTRY_VERIFY(scene.openMenu());
        QMetaObject::invokeMethod(scene.openMenu(), "choose", Q_ARG(QVariant, QStringLiteral("hide")));
        QVERIFY(scene.store->isSongHidden(song(4)));
        QVERIFY(!scene.store->isSongHidden(song(3)));
    }

    // From the keyboard: Tab reaches the tiles in reading order, Enter or Space plays, and on the
    // current song toggles. Each tile tells assistive technology it is a button with the song's
    // name, and its press action plays.
    void keyboardAndAssistiveTechnologyPlay()
    {
        Scene &scene = *m_scene;
        scene.list.setTracks(songs(12));
        QQuickItem *view = scene.make(QStringLiteral("QuickPicksGrid { width: 1000; end: 6 }"));
        const QList<QQuickItem *> tiles = named(view, QStringLiteral("feedTile"));
        QCOMPARE(tiles.size(), 6);
        FakePlayer &player = *scene.fixture.player;

        tiles[0]->forceActiveFocus();
        // The tile, then its artist's link, then the next tile.
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QCOMPARE(scene.window.activeFocusItem(), itemNamed(tiles[0], QStringLiteral("tileArtist")));
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QVERIFY(tiles[1]->hasActiveFocus());
        QVERIFY(itemNamed(tiles[1], QStringLiteral("focusRing"))->isVisible());
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QCOMPARE(player.plays.size(), 1);
        QCOMPARE(player.lastIndex, std::optional<int>(1));
        QTest::keyClick(&scene.window, Qt::Key_Space);
        QCOMPARE(player.toggles, 1);
        QCOMPARE(player.plays.size(), 1);
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QVERIFY(tiles[2]->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_Enter);
        QCOMPARE(player.lastIndex, std::optional<int>(2));

        QQuickItem *tile = tiles[3];
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tile);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("Harbour Lights Over the Long Quiet Water 3, The Extraordinarily Long Named Orchestra of Nowhere"));
        QCOMPARE(QAccessible::queryAccessibleInterface(tiles[2])->text(QAccessible::Description), QStringLiteral("Playing"));
        QVERIFY(accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(player.lastIndex, std::optional<int>(3));
    }

    // A cover that cannot be shown (a missing picture, an address the app does not load) leaves
    // the placeholder in the song's colour where the picture would be, never a hole.
    void aFailedCoverShowsThePlaceholder()
    {
        Scene &scene = *m_scene;
        FakeAudius audius;
        QList<Track> tracks = songs(3);
        tracks[0].artwork = audius.server().url(QStringLiteral("/img/s0/480x480.png")).toString();
        tracks[1].artwork = audius.server().url(QStringLiteral("/img/s1/0x0.png")).toString();
        tracks[2].artwork = QStringLiteral("file:///etc/hostname");
        scene.list.setTracks(tracks);
        QQuickItem *view = scene.make(QStringLiteral("RecordShelf { width: 1000; end: 3 }"));
        const QList<QQuickItem *> tiles = named(view, QStringLiteral("feedTile"));
        QCOMPARE(tiles.size(), 3);
        QQuickItem *shown = itemNamed(tiles[0], QStringLiteral("tileCover"));
        QTRY_VERIFY(shown->property("pictureShown").toBool());
        // The missing picture has been asked for and refused; the other was never asked for.
        QTRY_VERIFY(audius.server().requests().size() >= 2);
        for (int i : {1, 2}) {
            QQuickItem *cover = itemNamed(tiles[i], QStringLiteral("tileCover"));
            QVERIFY(!cover->property("pictureShown").toBool());
            QVERIFY(itemNamed(cover, QStringLiteral("coverPlaceholder"))->isVisible());
        }
        for (const auto &request : audius.server().requests())
            QVERIFY(!request.path.contains(QLatin1String("hostname")));

        // On screen: the placeholder's colour at the cover's corner, where the note is not.
        const QImage frame = scene.window.grabWindow();
        for (int i : {1, 2}) {
            QQuickItem *cover = itemNamed(tiles[i], QStringLiteral("tileCover"));
            const QPoint probe = cover->mapToScene(QPointF(cover->width() * 0.2, cover->height() * 0.2)).toPoint();
            const QColor expected = Kit().placeholderColorFor(tracks[i].id);
            const QColor seen = frame.pixelColor(probe);
            QVERIFY2(qAbs(seen.red() - expected.red()) < 6 && qAbs(seen.green() - expected.green()) < 6
                         && qAbs(seen.blue() - expected.blue()) < 6,
                     qPrintable(seen.name() + QStringLiteral(" for ") + expected.name()));
        }
    }

    // Lite mode draws no blurred cover behind the big cards and the generated grounds; the other
    // modes do, for songs with a cover.
    void liteModeDropsTheBlurredCovers_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("blurred");
        QTest::newRow("full") << int(KitEnvironment::Quality::Full) << true;
        QTest::newRow("balanced") << int(KitEnvironment::Quality::Balanced) << true;
        QTest::newRow("lite") << int(KitEnvironment::Quality::Lite) << false;
    }
    void liteModeDropsTheBlurredCovers()
    {
        QFETCH(int, quality);
        QFETCH(bool, blurred);
        Scene &scene = *m_scene;
        scene.kit->environment().setQuality(KitEnvironment::Quality(quality));
        QList<Track> tracks = songs(5);
        for (Track &track : tracks)
            track.artwork = QStringLiteral("http://127.0.0.1:9/img/%1.png").arg(track.id);
        tracks[4].artwork.clear();
        scene.list.setTracks(tracks);
        QQuickItem *card = scene.make(QStringLiteral("SpotlightCard { width: 1000; labelText: \"TOP PICK\" }"),
                                      {{QStringLiteral("track"), QVariant::fromValue(tracks[0])}});
        QQuickItem *duo = scene.make(QStringLiteral("DuoRow { width: 1000 }"));
        QQuickItem *grid = scene.make(QStringLiteral("TileGrid { width: 1000; end: 5 }"));
        QCOMPARE(itemNamed(card, QStringLiteral("spotlightBackdrop"))->isVisible(), blurred);
        QCOMPARE(itemNamed(duo, QStringLiteral("duoBackdrop"))->isVisible(), blurred);
        const QList<QQuickItem *> grounds = named(grid, QStringLiteral("backdropCover"), false);
        QCOMPARE(grounds.size(), 5);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(grounds[i]->isVisible(), blurred);
        // A song without a cover has none to blur in any mode.
        QVERIFY(!grounds[4]->isVisible());
    }

    // A section rises into place once, in the full mode without reduce motion only.
    void sectionsEnterOnlyInFullModeWithMotion_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("enters");
        QTest::newRow("full") << int(KitEnvironment::Quality::Full) << false << true;
        QTest::newRow("full, reduce motion") << int(KitEnvironment::Quality::Full) << true << false;
        QTest::newRow("balanced") << int(KitEnvironment::Quality::Balanced) << false << false;
        QTest::newRow("lite") << int(KitEnvironment::Quality::Lite) << false << false;
    }
    void sectionsEnterOnlyInFullModeWithMotion()
    {
        QFETCH(int, quality);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, enters);
        m_scene->kit->environment().setQuality(KitEnvironment::Quality(quality));
        m_scene->kit->environment().setReduceMotion(reduceMotion);
        m_scene->list.setTracks(songs(5));
        QQuickItem *section = m_scene->make(QStringLiteral("SectionEntrance { width: 1000; height: 400; MosaicLayout { width: 1000 } }"));
        QVERIFY(section);
        QCOMPARE(section->property("running").toBool(), enters);
        QCOMPARE(section->property("progress").toDouble() < 1, enters);
        QTRY_COMPARE(section->property("progress").toDouble(), 1.0);
    }

    // A shelf whose tiles all fit shows no arrows; a longer one starts with More only, and at the
    // end of the shelf Back is on and More off. A disabled arrow takes no tap.
    void shelfArrowsFollowTheShelf()
    {
        Scene &scene = *m_scene;
        scene.list.setTracks(songs(20));
        QQuickItem *few = scene.make(QStringLiteral("RecordShelf { width: 1200; end: 3 }"));
        QVERIFY(!itemNamed(few, QStringLiteral("shelfMore"))->isVisible());

        QQuickItem *many = scene.make(QStringLiteral("RankShelf { width: 1200; start: 20 }"), {{QStringLiteral("end"), 20}});
        QVERIFY(many);
        // The ranks go on from the shelf's place in the page's list.
        scene.list.setTracks(songs(40));
        many->setProperty("end", 40);
        QQuickTest::qWaitForPolish(&scene.window);
        QList<int> ranks;
        for (QQuickItem *numeral : named(many, QStringLiteral("rankNumeral")))
            ranks << numeral->property("number").toInt();
        QVERIFY(!ranks.isEmpty());
        QCOMPARE(ranks.first(), 21);

        QQuickItem *back = itemNamed(many, QStringLiteral("shelfBack"));
        QQuickItem *more = itemNamed(many, QStringLiteral("shelfMore"));
        QVERIFY(more->isVisible());
        QVERIFY(more->property("active").toBool());
        QVERIFY(!back->property("active").toBool());
        QQuickItem *list = itemNamed(many, QStringLiteral("shelfList"));
        scene.click(back);
        QCOMPARE(list->property("contentX").toDouble() - list->property("originX").toDouble(), 0.0);
        scene.click(more);
        QCOMPARE(list->property("contentX").toDouble() - list->property("originX").toDouble(), 0.8 * 1200);
        for (int i = 0; i < 12 && more->property("active").toBool(); ++i)
            scene.click(more);
        QVERIFY(!more->property("active").toBool());
        QVERIFY(back->property("active").toBool());
    }

private:
    std::unique_ptr<Scene> m_scene;
};

QTEST_MAIN(FeedTilesTest)
#include "feed_tiles_test.moc"
