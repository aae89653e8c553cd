/*
 * Turns the library's playlists and albums into the list to show, in fixed stages: choose by kind,
 * narrow to the open folder, drop what isn't the user's own, match the search text, sort, then
 * move pins to the front. Each stage works on the result of the one before, so a pin can't bring
 * back an item that was filtered out.
 */
#include "ui/library/library_item_filter.h"

#include <QSet>

#include <algorithm>

namespace {

// Every item of `items` with that id, in their order.
void appendWithId(QList<Collection> &out, const QList<Collection> &items, const QString &id)
{
    for (const Collection &item : items) {
        if (item.id == id)
            out.append(item);
    }
}

} // namespace

bool LibraryItemFilter::isMine(const Collection &item, const std::optional<QString> &userId)
{
    if (item.isAlbum)
        return false;
    // An unknown or empty user id matches no named owner, so just playlists without an owner pass.
    return item.ownerId.isEmpty() || (userId && !userId->isEmpty() && item.ownerId == *userId);
}

QList<Collection> LibraryItemFilter::filterLibraryItems(const Library &library, LibraryKind kind,
                                                        const QString &searchText, LibrarySort sort)
{
    QList<Collection> items;
    if (kind != LibraryKind::Albums)
        items = library.playlists;
    if (kind == LibraryKind::Albums || kind == LibraryKind::All)
        items += library.albums;

    if (library.openFolder) {
        // A folder that is gone counts as an empty one.
        const QStringList ids = library.folders.idsOf(*library.openFolder).value_or(QStringList());
        // The result takes the order of the folder's ids, and an id that matches no item of the
        // chosen kind adds nothing.
        QList<Collection> inFolder;
        for (const QString &id : ids)
            appendWithId(inFolder, items, id);
        items = std::move(inFolder);
    }

    if (kind == LibraryKind::Mine)
        items.removeIf([&](const Collection &item) { return !isMine(item, library.userId); });

    const QString query = searchText.trimmed().toLower();
    // Blank text keeps everything; otherwise a match in either the name or the artist is enough.
    if (!query.isEmpty()) {
        items.removeIf([&](const Collection &item) {
            return !item.name.toLower().contains(query) && !item.artist.toLower().contains(query);
        });
    }

    if (sort != LibrarySort::Recent) {
        const auto key = [sort](const Collection &item) {
            return (sort == LibrarySort::Name ? item.name : item.artist).toLower();
        };
        // Stable, so items with equal keys keep their library or folder order.
        std::stable_sort(items.begin(), items.end(),
                         [&](const Collection &a, const Collection &b) { return key(a) < key(b); });
    }

    if (library.pinned.isEmpty())
        return items;
    // Pins lead in pin order, whatever the sort: items A, B, C, D with pins C, A, C give C, A, B,
    // D.
    QList<Collection> result;
    result.reserve(items.size());
    QSet<QString> pinned;
    for (const QString &id : library.pinned) {
        // An id pinned twice (two PCs' pins merged) still leads once.
        if (!pinned.contains(id))
            appendWithId(result, items, id);
        pinned.insert(id);
    }
    for (const Collection &item : std::as_const(items)) {
        if (!pinned.contains(item.id))
            result.append(item);
    }
    return result;
}
