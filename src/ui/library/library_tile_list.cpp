/*
 * A flat, read-only list model over a copy of the filtered items and the set of pinned ids. New
 * contents replace the old ones as a whole, and the view learns of it through a model reset.
 */
#include "ui/library/library_tile_list.h"

void LibraryTileList::setItems(const QList<Collection> &items, const QSet<QString> &pinned)
{
    // A reset makes views rebuild their delegates, so an equal list returns before one starts.
    if (items == m_items && pinned == m_pinned)
        return;
    // Compared before m_items is overwritten; the signal waits until the reset is complete, so its
    // listeners read the new count.
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = items;
    m_pinned = pinned;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QString LibraryTileList::subtitleOf(const Collection &item)
{
    return (item.isAlbum ? QStringLiteral("Album") : QStringLiteral("Playlist")) + QStringLiteral(" \u00B7 ") + item.artist;
}

int LibraryTileList::rowCount(const QModelIndex &parent) const
{
    // Items have no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant LibraryTileList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return {};
    const Collection &item = m_items.at(index.row());
    switch (role) {
    case CollectionRole:
        return QVariant::fromValue(item);
    case ItemIdRole:
        return item.id;
    // Generic Qt views that ask for the display text get the name too.
    case Qt::DisplayRole:
    case NameRole:
        return item.name;
    case SubtitleRole:
        return subtitleOf(item);
    case PinnedRole:
        return m_pinned.contains(item.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryTileList::roleNames() const
{
    return {
        {CollectionRole, "collection"},
        {ItemIdRole, "itemId"},
        {NameRole, "name"},
        {SubtitleRole, "subtitle"},
        {PinnedRole, "pinned"},
    };
}
