/*
 * Checks how SidebarEntryList::build turns one Input into the ordered rows of the sidebar, without
 * any window. The helpers make small playlists and albums and a linked Input, which a test then
 * adjusts before calling build. Rows are compared by key, which covers content and order together,
 * and then by subtitle, folder content and selection. The text functions behind the subtitles are
 * tested on their own as well.
 */
#include "sidebar_entry_list.h"
#include "support/records/test_records.h"

#include <QTest>

// Lets an Input travel through a test table, whose cells are stored by meta type.
Q_DECLARE_METATYPE(SidebarEntryList::Input)

namespace {

// Tests that need the singular "1 song" pass their own track count.
Collection playlist(const QString &id, qint64 tracks = 3)
{
    return testPlaylist(id, {.tracks = tracks});
}

// The default artist is what the expected subtitle "Album · Nova" relies on.
Collection album(const QString &id, const QString &artist = QStringLiteral("Nova"))
{
    return testAlbum(id, {.artist = artist, .tracks = 3});
}

// Starts from a linked account and leaves all other fields at their defaults, so a test sets only
// what it is about.
SidebarEntryList::Input connected(const QList<Collection> &playlists, const QList<Collection> &albums = {})
{
    SidebarEntryList::Input input;
    input.connected = true;
    input.playlists = playlists;
    input.savedAlbums = albums;
    return input;
}

// Keeps order and duplicates, so comparing the result catches a moved or repeated row as well as
// an absent one.
QStringList keysOf(const QList<SidebarEntry> &entries)
{
    QStringList keys;
    for (const SidebarEntry &entry : entries)
        keys.append(entry.key);
    return keys;
}

// Returns the first match, or null if there is none. The pointer goes into `entries`, so that list
// has to outlive it and stay unchanged; do not pass a temporary and keep the result.
const SidebarEntry *find(const QList<SidebarEntry> &entries, const QString &key)
{
    for (const SidebarEntry &entry : entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

} // namespace

class SidebarEntryListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composition_data()
    {
        QTest::addColumn<SidebarEntryList::Input>("input");
        // A key names the section, the kind and the id: "pinned/album/a1" is album a1 among the
        // pins, and "list/playlist/p1" is playlist p1 in the plain list.
        QTest::addColumn<QStringList>("keys");

        // These two lead in each row of the table, linked or not; the two buttons come only with a
        // linked account.
        const QStringList head{QStringLiteral("liked"), QStringLiteral("recent")};
        const QStringList buttons{QStringLiteral("library"), QStringLiteral("newPlaylist")};
        const QStringList placeholders{QStringLiteral("placeholder/0"), QStringLiteral("placeholder/1"),
                                       QStringLiteral("placeholder/2"), QStringLiteral("placeholder/3")};

        // Has a playlist and a pin on purpose: while the account is not linked, neither may show.
        SidebarEntryList::Input notLinked = connected({playlist(QStringLiteral("p1"))});
        notLinked.connected = false;
        notLinked.pinned = {QStringLiteral("p1")};
        QTest::newRow("not linked: the connect prompt only") << notLinked << head + QStringList{QStringLiteral("connect")};

        // Loading with no playlists yet gives placeholders. The reload row below differs only in
        // having one playlist, and that is enough to keep them away.
        SidebarEntryList::Input firstLoad = connected({});
        firstLoad.libraryLoading = true;
        QTest::newRow("first load: four placeholders") << firstLoad << head + buttons + placeholders;

        SidebarEntryList::Input reload = connected({playlist(QStringLiteral("p1"))});
        reload.libraryLoading = true;
        QTest::newRow("a reload keeps the playlists") << reload << head + buttons + QStringList{QStringLiteral("list/playlist/p1")};

        QTest::newRow("empty and loaded: nothing more") << connected({}) << head + buttons;

        // Two of each kind with one of each pinned: p2 moves from the list to the pins, p1 stays
        // in the list, and a2 gets no row at all.
        SidebarEntryList::Input pins = connected({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2"))},
                                                 {album(QStringLiteral("a1")), album(QStringLiteral("a2"))});
        // Pins are bare ids without a kind, so each is looked up among playlists and albums alike.
        // Their order here is the order of the rows.
        pins.pinned = {QStringLiteral("a1"), QStringLiteral("p2")};
        QTest::newRow("pins in pin order with an album; unpinned albums stay out")
            << pins
            << head + buttons
                   + QStringList{QStringLiteral("pinned/album/a1"), QStringLiteral("pinned/playlist/p2"),
                                 QStringLiteral("list/playlist/p1")};

        // p2 is in Gym and so drops out of the plain list, leaving p1 and p3. A folder without
        // playlists still gets its row.
        SidebarEntryList::Input folders = connected({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2")),
                                                     playlist(QStringLiteral("p3"))});
        folders.folders.append(QStringLiteral("Gym"), {QStringLiteral("p2")});
        folders.folders.append(QStringLiteral("Empty"));
        QTest::newRow("folders in order, then the playlists in none")
            << folders
            << head + buttons
                   + QStringList{QStringLiteral("folder/Gym"), QStringLiteral("folder/Empty"), QStringLiteral("list/playlist/p1"),
                                 QStringLiteral("list/playlist/p3")};

        // Same folders, but p2 is now pinned too. It gets one row, among the pins, and both folder
        // rows stay as they were.
        SidebarEntryList::Input pinnedInFolder = folders;
        pinnedInFolder.pinned = {QStringLiteral("p2")};
        QTest::newRow("a pinned playlist in a folder shows among the pins")
            << pinnedInFolder
            << head + buttons
                   + QStringList{QStringLiteral("pinned/playlist/p2"), QStringLiteral("folder/Gym"), QStringLiteral("folder/Empty"),
                                 QStringLiteral("list/playlist/p1"), QStringLiteral("list/playlist/p3")};

        // Keys have to stay unique even when the library repeats an id, so the second p1 gets "#1"
        // after its key.
        SidebarEntryList::Input twice = connected({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p1"))});
        QTest::newRow("an id listed twice gets two rows") << twice
                                                          << head + buttons
                                                                 + QStringList{QStringLiteral("list/playlist/p1"),
                                                                               QStringLiteral("list/playlist/p1#1")};
    }

    void composition()
    {
        QFETCH(SidebarEntryList::Input, input);
        QFETCH(QStringList, keys);
        QCOMPARE(keysOf(SidebarEntryList::build(input)), keys);
    }

    // The folder's count comes from its own list of ids, not from the rows left over: p1 is
    // pinned, yet Gym still counts p1 and p2 and says 2.
    void aPinnedPlaylistInAFolderCountsInTheFolder()
    {
        SidebarEntryList::Input input = connected({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2"))});
        input.folders.append(QStringLiteral("Gym"), {QStringLiteral("p1"), QStringLiteral("p2")});
        input.pinned = {QStringLiteral("p1")};
        const QList<SidebarEntry> entries = SidebarEntryList::build(input);
        const SidebarEntry *folder = find(entries, QStringLiteral("folder/Gym"));
        // Ends the test here if the row is absent, before the pointer is used.
        QVERIFY(folder);
        QCOMPARE(folder->subtitle, QStringLiteral("2 playlists · folder"));
        QCOMPARE(folder->folderIds, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    }

    void subtitles_data()
    {
        // This column holds results: the functions are called while the table is built, and the
        // test itself only compares two strings.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one song") << SidebarEntryList::songCountText(1) << QStringLiteral("1 song");
        // Zero takes the plural, as in "0 songs"; only 1 is singular.
        QTest::newRow("no songs") << SidebarEntryList::songCountText(0) << QStringLiteral("0 songs");
        QTest::newRow("many songs") << SidebarEntryList::songCountText(42) << QStringLiteral("42 songs");
        QTest::newRow("plays") << SidebarEntryList::playCountText(7) << QStringLiteral("7 plays");
        QTest::newRow("one playlist") << SidebarEntryList::folderSubtitle(1) << QStringLiteral("1 playlist · folder");
        QTest::newRow("empty folder") << SidebarEntryList::folderSubtitle(0) << QStringLiteral("0 playlists · folder");
        QTest::newRow("album") << SidebarEntryList::albumSubtitle(QStringLiteral("Nova")) << QStringLiteral("Album · Nova");
    }

    void subtitles()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void tilesCarryTheirSubtitles()
    {
        // The playlist has a single track to get "1 song". The album is pinned below because an
        // unpinned one has no row to look at.
        SidebarEntryList::Input input = connected({playlist(QStringLiteral("p1"), 1)}, {album(QStringLiteral("a1"))});
        input.pinned = {QStringLiteral("a1")};
        input.likedCount = 1;
        input.listenCount = 12;
        QList<SidebarEntry> entries = SidebarEntryList::build(input);
        QCOMPARE(find(entries, QStringLiteral("liked"))->subtitle, QStringLiteral("1 song"));
        QCOMPARE(find(entries, QStringLiteral("recent"))->subtitle, QStringLiteral("12 plays"));
        QCOMPARE(find(entries, QStringLiteral("list/playlist/p1"))->subtitle, QStringLiteral("1 song"));
        QCOMPARE(find(entries, QStringLiteral("pinned/album/a1"))->subtitle, QStringLiteral("Album · Nova"));

        // The listen count is still 12, so this shows that the private session text takes the
        // place of the count.
        input.privateSession = true;
        entries = SidebarEntryList::build(input);
        QCOMPARE(find(entries, QStringLiteral("recent"))->subtitle, QStringLiteral("Private session on"));
    }

    void selection_data()
    {
        // The page is stored as an int and cast back to AppPage in selection(), so the enum needs
        // no meta type of its own.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("navEmpty");
        QTest::addColumn<QString>("openFolder");
        QTest::addColumn<QString>("topRelease");
        QTest::addColumn<QStringList>("selected");

        const int liked = int(AppPage::Liked);
        const int library = int(AppPage::Library);
        QTest::newRow("liked page") << liked << true << QString() << QString() << QStringList{QStringLiteral("liked")};
        // An open release goes before the page below it: the page is still Liked, but p1 is
        // selected and "liked" is not.
        QTest::newRow("liked under a release")
            << liked << false << QString() << QStringLiteral("p1") << QStringList{QStringLiteral("list/playlist/p1")};
        QTest::newRow("recent page") << int(AppPage::Recent) << true << QString() << QString()
                                     << QStringList{QStringLiteral("recent")};
        QTest::newRow("library as a whole") << library << true << QString() << QString()
                                            << QStringList{QStringLiteral("library")};
        // With a folder open, the folder's row is selected in place of the library button.
        QTest::newRow("library showing a folder") << library << true << QStringLiteral("Gym") << QString()
                                                  << QStringList{QStringLiteral("folder/Gym")};
        // Explore has no row in the sidebar, so nothing is selected.
        QTest::newRow("explore") << int(AppPage::Explore) << true << QString() << QString() << QStringList{};
    }

    void selection()
    {
        QFETCH(int, page);
        QFETCH(bool, navEmpty);
        QFETCH(QString, openFolder);
        QFETCH(QString, topRelease);
        QFETCH(QStringList, selected);

        SidebarEntryList::Input input = connected({playlist(QStringLiteral("p1")), playlist(QStringLiteral("p2"))});
        input.folders.append(QStringLiteral("Gym"), {QStringLiteral("p2")});
        input.page = AppPage(page);
        input.navStackEmpty = navEmpty;
        // An empty cell stands for "not set". The field is then left as Input made it and no empty
        // string is assigned; the release below works the same way.
        if (!openFolder.isEmpty())
            input.openFolder = openFolder;
        if (!topRelease.isEmpty())
            input.topReleaseId = topRelease;
        // Collects every selected key, so a second selected row fails the test just as a wrong one
        // does.
        QStringList actual;
        for (const SidebarEntry &entry : SidebarEntryList::build(input)) {
            if (entry.selected)
                actual.append(entry.key);
        }
        QCOMPARE(actual, selected);
    }
};

// Runs with a core application only, so build and the text functions have to work without a GUI.
QTEST_GUILESS_MAIN(SidebarEntryListTest)
#include "sidebar_entry_list_test.moc"
