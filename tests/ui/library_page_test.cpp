// Your Library as a user meets it, on the real QML over a store on fake services: the connect
// message without Spotify, the kind chips, the search field and the sort menu filtering and
// ordering the grid with pins first, the folders (open, close, delete, the count line and the
// empty folder), the first-use and "Nothing matches." messages, a tile that opens its page or asks
// for its menu, and a long library scrolled on a bounded number of tiles.

#include "support/quick_items.h"
#include "support/records/test_records.h"
#include "support/shown_page.h"
#include "support/store_fixture.h"
#include "ui/library/library_page_state.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

// The page is shown within the application's shell, so more modules than the library's own are
// registered here. They are linked statically and would otherwise not be found by their imports.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// A playlist whose owner is the named person (the owner id is the name in small letters), or one
// without an owner.
Collection playlist(const QString &id, const QString &name, const QString &ownerName)
{
    // An empty name gives an empty owner id as well, so one argument decides both the text and
    // whether the playlist has an owner.
    return testPlaylist(id, {.name = name, .artist = ownerName, .ownerId = ownerName.toLower()});
}

Collection album(const QString &id, const QString &name, const QString &artists)
{
    return testAlbum(id, {.name = name, .artist = artists});
}

// The order here is the library order that the unsorted checks expect. "Blue Hour" and the album
// "Blue Album" share a beginning, so one search text can hit both kinds. Neither "robin" nor "kai"
// is the linked user, which leaves the ownerless "Harbour Songs" as the one playlist under "Made
// by you".
const QList<Collection> Playlists{playlist("p1", "Night Drives", "Robin"), playlist("p2", "Harbour Songs", ""),
                                  playlist("p3", "Blue Hour", "Kai")};
const QList<Collection> Albums{album("a1", "Blue Album", "Weezer"), album("a2", "Abbey Road", "The Beatles")};

// Your Library over a store past the gates, linked to Spotify unless told, with the fake library's
// playlists and albums.
class Scene
{
public:
    // The store is started, linked and filled before the page is made, so the page comes up with
    // its data in place. An unlinked scene gets the same playlists and albums, which is why its
    // count line is not zero.
    explicit Scene(bool linked = true, const QList<Collection> &playlists = Playlists,
                   const QList<Collection> &albums = Albums)
    {
        store = &fixture.startPastGates();
        // A link that fails is only logged and the scene is still built, so this warning is the
        // first thing to look for when tiles are missing.
        if (linked && !fixture.linkSpotify())
            qWarning("Spotify did not link");
        fixture.spotifyClient->setCollections(playlists, albums, false);
        page = std::make_unique<ShownPage>(*store, fixture.clock, AppPage::Library, QStringLiteral("Your Library"));
        // The state belongs to the page's QML and is only borrowed. It is null when the page did
        // not load.
        state = pageItem() ? pageItem()->property("state").value<LibraryPageState *>() : nullptr;
    }

    QQuickItem *pageItem() const { return page->page(); }
    QList<QQuickItem *> shown(const QString &name) const { return page->shown(name); }
    QQuickItem *one(const QString &name) const { return page->one(name); }
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) { page->click(item, button); }
    // The tests call this after changing the store or the state directly or after typing, so that
    // the page can catch up before it is read. After a tap they read the page at once.
    void settle() { page->settle(); }

    // The names on the shown tiles, in grid order.
    QStringList tileNames() const
    {
        // The visual children of a grid view come in no useful order, as tiles are made and reused
        // while scrolling. Sorting by the tile's index restores the order the user sees.
        QList<QQuickItem *> tiles = shown(QStringLiteral("libraryTile"));
        std::sort(tiles.begin(), tiles.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        QStringList names;
        for (QQuickItem *tile : tiles)
            names.append(tile->property("name").toString());
        return names;
    }
    QQuickItem *tile(const QString &name) const
    {
        // Looks among the shown tiles only, so an item of the library that is scrolled out of view
        // gives null just like an unknown name. With equal names the first one found wins.
        for (QQuickItem *tile : shown(QStringLiteral("libraryTile"))) {
            if (tile->property("name").toString() == name)
                return tile;
        }
        return nullptr;
    }
    QString text(const QString &name) const
    {
        // A missing item and an item with empty text both give an empty string, so an empty result
        // alone does not prove that the item is there.
        QQuickItem *item = one(name);
        return item ? item->property("text").toString() : QString();
    }
    QString emptyMessage() const
    {
        // An empty string means that no message is on the page.
        QQuickItem *empty = one(QStringLiteral("libraryEmptyState"));
        return empty ? empty->property("message").toString() : QString();
    }
    // The item must be on the page: the lookup's result is passed to the click unchecked.
    void tap(const QString &name) { click(one(name)); }

    // Declared first and so destroyed last: the page, which works on the fixture's store and
    // clock, is gone before them. The store pointer refers to an object of the fixture and is not
    // deleted here.
    StoreFixture fixture;
    AppStore *store = nullptr;
    std::unique_ptr<ShownPage> page;
    LibraryPageState *state = nullptr;
};

} // namespace

class LibraryPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutSpotifyItAsksForTheLink()
    {
        Scene scene(false);
        QVERIFY(scene.state);
        QCOMPARE(scene.text(QStringLiteral("libraryTitle")), QStringLiteral("Your Library"));
        QCOMPARE(scene.emptyMessage(), LibraryPageState::ConnectMessage);
        // The scene did hand over playlists and albums; without the link the page holds the tiles
        // back and shows the message instead.
        QVERIFY(scene.tileNames().isEmpty());
        // The chips stay, and so does the count line.
        QVERIFY(scene.one(QStringLiteral("kindChip_Albums")));
        QCOMPARE(scene.text(QStringLiteral("libraryCountLine")), QStringLiteral("3 playlists \u00B7 2 albums"));
    }

    void kindChipsAndTheSearchFilterTheGrid()
    {
        Scene scene;
        // Without pins, search or sorting, the playlists come first and then the albums, each in
        // the order given.
        QCOMPARE(scene.tileNames(), (QStringList{"Night Drives", "Harbour Songs", "Blue Hour", "Blue Album", "Abbey Road"}));
        QVERIFY(scene.one(QStringLiteral("kindChip_All"))->property("selected").toBool());

        scene.tap(QStringLiteral("kindChip_Albums"));
        QCOMPARE(scene.tileNames(), (QStringList{"Blue Album", "Abbey Road"}));
        QVERIFY(scene.one(QStringLiteral("kindChip_Albums"))->property("selected").toBool());
        QVERIFY(!scene.one(QStringLiteral("kindChip_All"))->property("selected").toBool());

        // Typed into the field: the grid follows each key, and the field keeps the keyboard.
        scene.tap(QStringLiteral("librarySearchInput"));
        // The keys below are sent to the window, which passes them to whatever has the focus.
        // Typing before the field has it would lose letters, hence the wait.
        QQuickItem *input = scene.one(QStringLiteral("librarySearchInput"));
        QTRY_VERIFY(input->hasActiveFocus());
        for (const char key : {'b', 'l', 'u'})
            QTest::keyClick(&scene.page->shell->window, key);
        scene.settle();
        // The Albums chip is still on, so "blu" finds the album but not the playlist "Blue Hour".
        // Once All is tapped, the same search text gives both.
        QCOMPARE(scene.tileNames(), QStringList{"Blue Album"});
        QVERIFY(input->hasActiveFocus());
        scene.tap(QStringLiteral("kindChip_All"));
        QCOMPARE(scene.tileNames(), (QStringList{"Blue Hour", "Blue Album"}));

        // Nothing of that kind matches; the clear button brings everything back.
        scene.tap(QStringLiteral("kindChip_Made by you"));
        // Sets the text on the state, bypassing the field. "weezer" matches an album's artist, but
        // "Made by you" shows no albums, so nothing is left.
        scene.state->setSearchText(QStringLiteral("weezer"));
        scene.settle();
        QVERIFY(scene.tileNames().isEmpty());
        QCOMPARE(scene.emptyMessage(), LibraryPageState::NothingMatchesMessage);
        scene.tap(QStringLiteral("librarySearchClear"));
        QCOMPARE(scene.state->searchText(), QString());
        // Clearing removes the search but not the kind: the grid returns to "Made by you", which
        // here is the ownerless playlist alone.
        QCOMPARE(scene.tileNames(), QStringList{"Harbour Songs"});
        // The field must follow the state too, or the old text would stay visible while the grid
        // is no longer filtered.
        QCOMPARE(scene.one(QStringLiteral("librarySearchInput"))->property("text").toString(), QString());
    }

    void emptyLibraryMessages_data()
    {
        QTest::addColumn<bool>("withPlaylists");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("message");

        // The first-use message is for a library without a single item. Once there are playlists,
        // an empty Albums view is a filter without matches and says so.
        QTest::newRow("nothing at all") << false << "kindChip_All" << LibraryPageState::FirstUseMessage;
        QTest::newRow("playlists but no albums, under Albums") << true << "kindChip_Albums"
                                                               << LibraryPageState::NothingMatchesMessage;
    }

    void emptyLibraryMessages()
    {
        QFETCH(bool, withPlaylists);
        QFETCH(QString, chip);
        QFETCH(QString, message);
        // The albums are empty in both rows; the flag decides whether the library as a whole is
        // empty.
        Scene scene(true, withPlaylists ? Playlists : QList<Collection>{}, {});
        scene.tap(chip);
        QVERIFY(scene.tileNames().isEmpty());
        QCOMPARE(scene.emptyMessage(), message);
    }

    void foldersOpenCloseAndGo()
    {
        Scene scene;
        // These signals are declared in QML and have no C++ member to point to, so the spies find
        // them by their text signature.
        QSignalSpy newFolder(scene.pageItem(), SIGNAL(newFolderRequested()));
        QSignalSpy rename(scene.pageItem(), SIGNAL(renameFolderRequested(QString)));
        scene.store->createFolder(QStringLiteral("Road"));
        scene.store->moveToFolder(QStringLiteral("a1"), std::optional<QString>(QStringLiteral("Road")));
        scene.store->moveToFolder(QStringLiteral("p2"), std::optional<QString>(QStringLiteral("Road")));
        // An id without an item: it raises the folder's count to 3 but gives no tile, so count
        // line and grid differ below.
        scene.store->moveToFolder(QStringLiteral("gone"), std::optional<QString>(QStringLiteral("Road")));
        scene.settle();
        // Making and filling a folder does not open it, so there is no way back to show yet.
        QVERIFY(!scene.one(QStringLiteral("folderBack")));

        scene.tap(QStringLiteral("folderChip_Road"));
        QCOMPARE(scene.text(QStringLiteral("libraryTitle")), QStringLiteral("Road"));
        QCOMPARE(scene.text(QStringLiteral("libraryCountLine")), QStringLiteral("3 in this folder"));
        // The tiles follow the order in which the items were moved in, with the album ahead of the
        // playlist, unlike the whole library's order.
        QCOMPARE(scene.tileNames(), (QStringList{"Blue Album", "Harbour Songs"}));
        QVERIFY(scene.one(QStringLiteral("folderChip_Road"))->property("selected").toBool());
        // While a folder is open no kind is marked as chosen, even though All was the last one.
        QVERIFY(!scene.one(QStringLiteral("kindChip_All"))->property("selected").toBool());

        // Searched down to nothing, the folder says it is empty and still counts every id in it.
        scene.state->setSearchText(QStringLiteral("zzz"));
        scene.settle();
        QCOMPARE(scene.emptyMessage(), LibraryPageState::EmptyFolderMessage);
        QCOMPARE(scene.text(QStringLiteral("libraryCountLine")), QStringLiteral("3 in this folder"));
        // The search would otherwise carry over and empty the grid in the checks that follow.
        scene.state->setSearchText(QString());

        // Its chip again, the back arrow and a kind chip each close it.
        scene.tap(QStringLiteral("folderChip_Road"));
        QCOMPARE(scene.text(QStringLiteral("libraryTitle")), QStringLiteral("Your Library"));
        // The folder is opened again before each way of closing it, since a tap on its chip
        // toggles. An empty openFolderName means that none is open.
        scene.tap(QStringLiteral("folderChip_Road"));
        scene.tap(QStringLiteral("folderBack"));
        QCOMPARE(scene.store->openFolderName(), QString());
        scene.tap(QStringLiteral("folderChip_Road"));
        scene.tap(QStringLiteral("kindChip_Albums"));
        QCOMPARE(scene.store->openFolderName(), QString());
        // The kind chip does two things with one tap: it closes the folder and selects its kind.
        // Albums stays the last kind, which the check after the deletion relies on.
        QCOMPARE(scene.tileNames(), (QStringList{"Blue Album", "Abbey Road"}));

        // Rename asks the menus for a name, and so does "New folder".
        scene.tap(QStringLiteral("folderChip_Road"));
        scene.tap(QStringLiteral("renameFolderButton"));
        // The page itself renames nothing; it sends the folder's name with the signal and leaves
        // the dialog to whoever listens.
        QCOMPARE(rename.count(), 1);
        QCOMPARE(rename.first().first().toString(), QStringLiteral("Road"));
        scene.tap(QStringLiteral("newFolderChip"));
        QCOMPARE(newFolder.count(), 1);
        // Asking for a new folder leaves the open one as it is, which the delete button below
        // depends on.
        QCOMPARE(scene.store->openFolderName(), QStringLiteral("Road"));

        // Deleting the open folder goes back to the whole library under the last kind; its items stay.
        scene.tap(QStringLiteral("deleteFolderButton"));
        QVERIFY(scene.store->folderNames().isEmpty());
        QCOMPARE(scene.text(QStringLiteral("libraryTitle")), QStringLiteral("Your Library"));
        QCOMPARE(scene.tileNames(), (QStringList{"Blue Album", "Abbey Road"}));
        QVERIFY(!scene.one(QStringLiteral("folderChip_Road")));
    }

    void theSortMenuOrdersTheGridWithPinsFirst()
    {
        Scene scene;
        // "Night Drives" would come last by name, so its place at the front can only come from the
        // pin.
        scene.store->togglePin(QStringLiteral("p1"));
        scene.settle();
        QVERIFY(scene.tile(QStringLiteral("Night Drives")));
        QQuickItem *badge = itemNamed(scene.tile(QStringLiteral("Night Drives")), QStringLiteral("pinBadge"));
        QVERIFY(badge && badge->isVisible());
        // The badge is part of an unpinned tile too, but hidden, so visibility is checked and not
        // existence.
        QVERIFY(!itemNamed(scene.tile(QStringLiteral("Blue Hour")), QStringLiteral("pinBadge"))->isVisible());

        scene.tap(QStringLiteral("sortButton"));
        QVERIFY(scene.one(QStringLiteral("librarySortMenu")));
        // The entries are numbered: 1 chooses Name and 2, further down, chooses Creator.
        scene.tap(QStringLiteral("sortEntry_1"));
        // The choice taps nothing under the menu.
        QCOMPARE(scene.store->navDepth(), 0);
        QVERIFY(!scene.one(QStringLiteral("librarySortMenu")));
        QCOMPARE(scene.text(QStringLiteral("sortLabel")), QStringLiteral("Name"));
        QCOMPARE(scene.tileNames(), (QStringList{"Night Drives", "Abbey Road", "Blue Album", "Blue Hour", "Harbour Songs"}));

        scene.tap(QStringLiteral("sortButton"));
        scene.tap(QStringLiteral("sortEntry_2"));
        QCOMPARE(scene.text(QStringLiteral("sortLabel")), QStringLiteral("Creator"));
        // After the pin come the creators in turn: the empty one of "Harbour Songs", then Kai, The
        // Beatles and Weezer.
        QCOMPARE(scene.tileNames(), (QStringList{"Night Drives", "Harbour Songs", "Blue Hour", "Abbey Road", "Blue Album"}));
    }

    void aTileOpensItsPageOrAsksForItsMenu()
    {
        Scene scene;
        // The signature has to match the QML signal's parameter types exactly, or the spy stays
        // invalid and counts nothing.
        QSignalSpy menu(scene.pageItem(), SIGNAL(itemMenuRequested(Collection,QPointF)));
        scene.click(scene.tile(QStringLiteral("Blue Hour")), Qt::RightButton);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.first().first().value<Collection>().id, QStringLiteral("p3"));
        // The right click asks for a menu without opening the page; the left click afterwards adds
        // one level to the navigation.
        QCOMPARE(scene.store->navDepth(), 0);

        scene.click(scene.tile(QStringLiteral("Blue Hour")));
        QCOMPARE(scene.store->navDepth(), 1);
        QCOMPARE(scene.store->topEntry().key(), QStringLiteral("release:spotify:p3"));
    }

    void aLongLibraryScrollsOnFewTiles()
    {
        QList<Collection> many;
        for (int i = 0; i < 500; ++i)
            many.append(playlist(QStringLiteral("p%1").arg(i), QStringLiteral("Playlist %1").arg(i), "Robin"));
        Scene scene(true, many, {});
        // The page exposes its grid as a property, which gives the test the real view to scroll.
        // The tiles are children of its content item, not of the grid itself.
        auto *grid = qobject_cast<QQuickItem *>(scene.pageItem()->property("grid").value<QObject *>());
        auto *content = grid->property("contentItem").value<QQuickItem *>();

        // The covers stand 16 px apart in a row and 18 px between rows.
        const int perRow = int(grid->width() / 180);
        // A tile and its gap take 164 + 16 = 180 px, so a grid 1000 px wide would hold 5 in a row
        // and "Playlist 5" would start the second row. The three checks need at least two tiles
        // per row.
        QQuickItem *first = scene.tile(QStringLiteral("Playlist 0"));
        QQuickItem *beside = scene.tile(QStringLiteral("Playlist 1"));
        QQuickItem *below = scene.tile(QStringLiteral("Playlist %1").arg(perRow));
        QVERIFY(first && beside && below);
        QCOMPARE(first->width(), 164.0);
        QCOMPARE(beside->x() - first->x(), 164.0 + 16);
        QCOMPARE(below->y() - (first->y() + first->height()), 18.0);

        // Keeps the highest number of tiles seen at any step, since a peak in the middle of the
        // scroll would not show at the end.
        int most = 0;
        for (int step = 0; step < 30; ++step) {
            // Thirty steps of 600 px cover 18000 px, far more than one screen, so tiles must be
            // reused or dropped along the way.
            grid->setProperty("contentY", grid->property("contentY").toReal() + 600);
            scene.settle();
            int made = 0;
            // Counts the tiles that exist, including those outside the visible area, which shown()
            // may leave out; each match adds one.
            for (QQuickItem *child : content->childItems())
                made += child->objectName() == QLatin1String("libraryTile");
            most = std::max(most, made);
        }
        // The bound is on tiles alive at once: with 500 items, a grid that made one for each or
        // never let go of old ones would exceed 80.
        QVERIFY2(most <= 80, qPrintable(QStringLiteral("%1 tiles made").arg(most)));
        // Goes to the true end whatever position the steps above reached, and checks that the last
        // item still gets its tile.
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        scene.settle();
        QVERIFY(scene.tile(QStringLiteral("Playlist 499")));
    }
};

QTEST_MAIN(LibraryPageTest)
#include "library_page_test.moc"
