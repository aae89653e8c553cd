// Which items Your Library's grid shows and in which order: the kind, the open folder, the search
// text and the sort order, with pins always first; and the texts the page's choices carry.

#include "ui/library/library_item_filter.h"
#include "ui/library/library_tile_list.h"
#include "ui/library/library_view.h"

#include <QTest>

#include <optional>

namespace {

// The owner's name goes into artist, the field the tile subtitle takes it from, while ownerId is
// kept apart because "made by you" is decided by id. An empty ownerId stands for a playlist
// without an owner.
Collection playlist(const QString &id, const QString &name, const QString &ownerId, const QString &ownerName,
                    bool collaborative = false)
{
    Collection item;
    item.id = id;
    item.name = name;
    item.ownerId = ownerId;
    item.artist = ownerName;
    item.collaborative = collaborative;
    item.source = QStringLiteral("spotify");
    return item;
}

// No ownerId is set here, yet the "made by you" rows expect no album, so a missing owner counts as
// the user's own for playlists but not for albums.
Collection album(const QString &id, const QString &name, const QString &artists)
{
    Collection item;
    item.id = id;
    item.name = name;
    item.artist = artists;
    item.isAlbum = true;
    item.source = QStringLiteral("spotify");
    return item;
}

// A library of four playlists (one without an owner, one someone else's collaborative one) and
// three saved albums, in the library's order.
LibraryItemFilter::Library library()
{
    // The names mix small and capital first letters on purpose: a case-sensitive sort would put
    // "abbey road" and "morning coffee" behind "Zz Top Hits", and the name row would fail.
    LibraryItemFilter::Library library;
    library.playlists = {playlist("p1", "Night Drives", "robin", "Robin Vale"),
                         playlist("p2", "morning coffee", "", ""),
                         playlist("p3", "Shared Mix", "someone", "Someone Else", true),
                         playlist("p4", "Zebra Beats", "robin", "Robin Vale")};
    library.albums = {album("a1", "Blue Album", "Weezer"), album("a2", "abbey road", "The Beatles"),
                      album("a3", "Zz Top Hits", "ZZ Top")};
    // The folder lists a1 before p3, the reverse of the library's order, so a result that merely
    // filtered the library would come out as p3, a1 and be caught. The id "gone" belongs to no
    // item.
    library.folders.append(QStringLiteral("Road"), {"a1", "p3", "gone"});
    library.folders.append(QStringLiteral("Empty"));
    // A default for the library alone; rules() replaces it with the row's own user id, which may
    // be absent.
    library.userId = QStringLiteral("robin");
    return library;
}

// Comparing id lists checks membership and order in one step, and a failed comparison prints short
// strings instead of whole items.
QStringList ids(const QList<Collection> &items)
{
    QStringList result;
    for (const Collection &item : items)
        result.append(item.id);
    return result;
}

} // namespace

// QTest keeps table cells as meta-type values, so the two enums and the optional string are
// declared as meta types for addColumn and QFETCH to carry them.
Q_DECLARE_METATYPE(LibraryKind)
Q_DECLARE_METATYPE(LibrarySort)
Q_DECLARE_METATYPE(std::optional<QString>)

class LibraryItemFilterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row streams its values in the order of these columns: kind, search, sort, pins, open
    // folder, user id, expected ids. A new column needs a value in each row at the same position.
    void rules_data()
    {
        QTest::addColumn<LibraryKind>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<LibrarySort>("sort");
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<std::optional<QString>>("openFolder");
        QTest::addColumn<std::optional<QString>>("userId");
        QTest::addColumn<QStringList>("shown");

        const QStringList none;
        // An empty optional means that no folder is open, which differs from an open folder that
        // holds nothing or no longer exists.
        const std::optional<QString> noFolder;
        const std::optional<QString> robin = QStringLiteral("robin");
        // No profile is known, as opposed to a profile whose id is an empty string.
        const std::optional<QString> noProfile;
        const std::optional<QString> road = QStringLiteral("Road");
        using K = LibraryKind;
        using S = LibrarySort;

        // Kinds, in the library's order.
        QTest::newRow("all: playlists, then albums") << K::All << "" << S::Recent << none << noFolder << robin
                                                     << QStringList{"p1", "p2", "p3", "p4", "a1", "a2", "a3"};
        QTest::newRow("playlists") << K::Playlists << "" << S::Recent << none << noFolder << robin
                                   << QStringList{"p1", "p2", "p3", "p4"};
        QTest::newRow("albums") << K::Albums << "" << S::Recent << none << noFolder << robin << QStringList{"a1", "a2", "a3"};
        // p1 and p4 carry the user's id and p2 has no owner. p3 belongs to "someone", and being
        // collaborative does not make it the user's.
        QTest::newRow("made by you: own and ownerless, not a collaborative one of someone else")
            << K::Mine << "" << S::Recent << none << noFolder << robin << QStringList{"p1", "p2", "p4"};
        // Without a user id, p1 and p4 can no longer be recognised as the user's own; p2 still
        // counts because it has no owner to compare.
        QTest::newRow("made by you without a profile: only ownerless")
            << K::Mine << "" << S::Recent << none << noFolder << noProfile << QStringList{"p2"};

        // Search: trimmed, any case, inside words, in names and artist texts.
        QTest::newRow("spaces only filter nothing") << K::All << "   " << S::Recent << none << noFolder << robin
                                                    << QStringList{"p1", "p2", "p3", "p4", "a1", "a2", "a3"};
        QTest::newRow("capitals find a mixed-case name") << K::All << " NIGHT " << S::Recent << none << noFolder << robin
                                                         << QStringList{"p1"};
        // "eat" stands inside "Zebra Beats", a name, and inside "The Beatles", an artist text, so
        // p4 and a2 match by different fields and keep the library's order.
        QTest::newRow("inside a word, in names and artists") << K::All << "eat" << S::Recent << none << noFolder << robin
                                                             << QStringList{"p4", "a2"};
        QTest::newRow("the owner's name") << K::All << "robin" << S::Recent << none << noFolder << robin
                                          << QStringList{"p1", "p4"};
        // The text does match p1 and p4, but those are playlists: an item has to pass both the
        // kind and the search.
        QTest::newRow("nothing matches") << K::Albums << "robin" << S::Recent << none << noFolder << robin << QStringList{};

        // Sort orders.
        QTest::newRow("name, ignoring case") << K::All << "" << S::Name << none << noFolder << robin
                                             << QStringList{"a2", "a1", "p2", "p1", "p3", "p4", "a3"};
        // The Beatles, Weezer and ZZ Top in turn give a2, a1, a3.
        QTest::newRow("creator") << K::Albums << "" << S::Creator << none << noFolder << robin
                                 << QStringList{"a2", "a1", "a3"};

        // Pins lead in every view, newest pin first.
        QTest::newRow("a pinned album first under name, though it sorts last")
            << K::All << "" << S::Name << QStringList{"a3"} << noFolder << robin
            << QStringList{"a3", "a2", "a1", "p2", "p1", "p3", "p4"};
        // The pins follow the pin list, so the playlist p3 comes before the album a2; the other
        // items keep the library's order, and neither pinned item appears a second time further
        // down.
        QTest::newRow("two pins keep pin order") << K::All << "" << S::Recent << QStringList{"p3", "a2"} << noFolder << robin
                                                 << QStringList{"p3", "a2", "p1", "p2", "p4", "a1", "a3"};
        // "gone" is no item and p4 is not an album, so a3 is the first pin that counts and leads;
        // a pin never brings back an item that the kind leaves out.
        QTest::newRow("pins of other kinds and of nothing are skipped")
            << K::Albums << "" << S::Recent << QStringList{"gone", "p4", "a3"} << noFolder << robin
            << QStringList{"a3", "a1", "a2"};
        // The search alone gives p4, a2. The pin moves a2 to the front without adding anything to
        // the result.
        QTest::newRow("a pin in search results") << K::All << "eat" << S::Recent << QStringList{"a2"} << noFolder << robin
                                                 << QStringList{"a2", "p4"};
        QTest::newRow("an id pinned twice leads once") << K::Playlists << "" << S::Recent << QStringList{"p4", "p4"}
                                                       << noFolder << robin << QStringList{"p4", "p1", "p2", "p3"};

        // Folders: the folder's ids in folder order, still filtered by kind and search.
        QTest::newRow("folder, in folder order; an id of nothing is skipped")
            << K::All << "" << S::Recent << none << road << robin << QStringList{"a1", "p3"};
        // Of the folder's a1 and p3, the kind leaves the album.
        QTest::newRow("folder under a kind") << K::Albums << "" << S::Recent << none << road << robin << QStringList{"a1"};
        QTest::newRow("folder with a search") << K::All << "shared" << S::Recent << none << road << robin
                                              << QStringList{"p3"};
        // Pins outrank the folder's own order: a1, p3 becomes p3, a1.
        QTest::newRow("folder with a pin") << K::All << "" << S::Recent << QStringList{"p3"} << road << robin
                                           << QStringList{"p3", "a1"};
        // This folder exists without ids. The result must be empty and not fall back to the whole
        // library, and the same holds for the unknown folder name in the next row.
        QTest::newRow("empty folder") << K::All << "" << S::Recent << none << std::optional<QString>(QStringLiteral("Empty"))
                                      << robin << QStringList{};
        QTest::newRow("a folder that is gone counts as empty")
            << K::All << "" << S::Recent << none << std::optional<QString>(QStringLiteral("Nowhere")) << robin << QStringList{};
    }

    // Runs once for each row, on a freshly built library whose pins, open folder and user id are
    // overwritten, so no row can influence another.
    void rules()
    {
        QFETCH(LibraryKind, kind);
        QFETCH(QString, search);
        QFETCH(LibrarySort, sort);
        QFETCH(QStringList, pinned);
        QFETCH(std::optional<QString>, openFolder);
        QFETCH(std::optional<QString>, userId);
        QFETCH(QStringList, shown);

        LibraryItemFilter::Library items = library();
        items.pinned = pinned;
        items.openFolder = openFolder;
        items.userId = userId;
        QCOMPARE(ids(LibraryItemFilter::filterLibraryItems(items, kind, search, sort)), shown);
    }

    // The sort has two texts: the short one, "Name", and the one for the menu, which adds the
    // direction. Creator has no such addition in the menu.
    void texts()
    {
        QCOMPARE(LibraryView::kindLabel(LibraryKind::Mine), QStringLiteral("Made by you"));
        QCOMPARE(LibraryView::sortLabel(LibrarySort::Name), QStringLiteral("Name"));
        QCOMPARE(LibraryView::sortMenuLabel(LibrarySort::Name), QStringLiteral("Name (A\u2013Z)"));
        QCOMPARE(LibraryView::sortMenuLabel(LibrarySort::Creator), QStringLiteral("Creator"));
        QCOMPARE(LibraryTileList::subtitleOf(playlist("p", "P", "robin", "Robin Vale")),
                 QStringLiteral("Playlist \u00B7 Robin Vale"));
        QCOMPARE(LibraryTileList::subtitleOf(album("a", "A", "Ana, Bo")), QStringLiteral("Album \u00B7 Ana, Bo"));
    }
};

// Only data and static text functions are exercised, so a core application without a GUI or
// display is enough.
QTEST_GUILESS_MAIN(LibraryItemFilterTest)
#include "library_item_filter_test.moc"
