/*
 * Turns each new queue into the smallest row changes it can recognise: a single move, or one
 * removal and one insertion between the songs that stayed at both ends. Rows are matched by song
 * first, and updateRows afterwards announces changed fields and marks, so m_rows must already hold
 * the new songs in the new order by then.
 */
#include "player/upcoming_model.h"

#include <algorithm>

Track UpcomingModel::trackAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).track : Track();
}

bool UpcomingModel::autoAddedAt(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).autoAdded;
}

bool UpcomingModel::setUpcoming(const QList<Track> &tracks, const QSet<QString> &autoAddedIds)
{
    QList<Row> rows;
    rows.reserve(tracks.size());
    for (const Track &track : tracks)
        rows.append({track, autoAddedIds.contains(track.id)});
    if (rows == m_rows)
        return false;

    // The songs kept at both ends stay rows of their own; the run between them is replaced. A
    // song added, removed or moved, and the queue moving on by one song, touch only that run.
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    const auto sameSong = [](const Row &a, const Row &b) { return a.track.sameSong(b.track); };
    int head = 0;
    while (head < oldCount && head < newCount && sameSong(m_rows.at(head), rows.at(head)))
        ++head;
    // Stops at the head so that no row counts twice: from [A, A] to [A], head is 1 and tail 0, and
    // row 1 is removed.
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && sameSong(m_rows.at(oldCount - 1 - tail), rows.at(newCount - 1 - tail)))
        ++tail;

    // One song moved from one end of that run to the other: the row moves with it.
    const int oldEnd = oldCount - tail - 1;
    const int newEnd = newCount - tail - 1;
    if (oldCount == newCount && oldEnd > head) {
        // From [A, B, C, D] to [A, C, B, D] the run is rows 1 to 2, and C moves from 2 to 1. A
        // swap of neighbours fits both tests, so the second is tried only when the first fails.
        const bool lastToFirst = sameSong(m_rows.at(oldEnd), rows.at(head))
            && std::equal(m_rows.cbegin() + head, m_rows.cbegin() + oldEnd, rows.cbegin() + head + 1, sameSong);
        const bool firstToLast = !lastToFirst && sameSong(m_rows.at(head), rows.at(newEnd))
            && std::equal(m_rows.cbegin() + head + 1, m_rows.cbegin() + oldEnd + 1, rows.cbegin() + head, sameSong);
        if (lastToFirst || firstToLast) {
            const int from = lastToFirst ? oldEnd : head;
            const int to = lastToFirst ? head : oldEnd;
            // Qt counts the destination before the row is taken out: for [A, B, C] to [B, C, A] it
            // is 3, while QList::move takes the final index 2.
            beginMoveRows({}, from, from, {}, lastToFirst ? head : oldEnd + 1);
            m_rows.move(from, to);
            endMoveRows();
            updateRows(rows);
            return true;
        }
    }

    // From [A, B, C] to [B, C], head is 0 and tail 2, so only row 0 goes.
    if (oldCount - tail > head) {
        beginRemoveRows({}, head, oldCount - tail - 1);
        m_rows.remove(head, oldCount - tail - head);
        endRemoveRows();
    }
    if (newCount - tail > head) {
        beginInsertRows({}, head, newCount - tail - 1);
        for (int i = head; i < newCount - tail; ++i)
            m_rows.insert(i, rows.at(i));
        endInsertRows();
    }
    updateRows(rows);
    if (oldCount != newCount)
        Q_EMIT countChanged();
    return true;
}

void UpcomingModel::updateRows(const QList<Row> &rows)
{
    // The kept songs may carry new fields or a new mark.
    for (int i = 0; i < rows.size(); ++i) {
        // Reads both lists by the same index, so they must be equally long.
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(i), index(i));
    }
}

int UpcomingModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant UpcomingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.track.title;
    case TrackRole:
        return QVariant::fromValue(row.track);
    case TrackIdRole:
        return row.track.id;
    case AutoAddedRole:
        return row.autoAdded;
    default:
        return {};
    }
}

QHash<int, QByteArray> UpcomingModel::roleNames() const
{
    return {
        {TrackRole, "track"},
        {TrackIdRole, "trackId"},
        {AutoAddedRole, "autoAdded"},
    };
}
