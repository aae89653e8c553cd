/*
 * Lists the first tracks after the current one as model rows and passes edits on to the player.
 * Changes in the player's queue, current track or upcoming model, or in the track id set here,
 * rebuild the rows through refresh(). Edits do not touch the rows themselves; those follow when
 * the player's signals arrive. Rows and edits both depend on currentPosition().
 */
#include "ui/nowplaying/up_next_rows.h"

#include "player/player_interface.h"
#include "player/upcoming_model.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QHash>

#include <algorithm>

UpNextRows::UpNextRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

PlayerInterface *UpNextRows::player() const
{
    return m_player;
}

void UpNextRows::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_player = player;
    if (player) {
        // One handler serves all the signals, as refresh() rebuilds from scratch and returns early
        // when nothing differs.
        const auto again = [this] { refresh(); };
        m_connections << connect(player, &PlayerInterface::queueChanged, this, again)
                      << connect(player, &PlayerInterface::currentTrackChanged, this, again);
        if (UpcomingModel *upcoming = player->upcomingModel()) {
            m_connections << connect(upcoming, &QAbstractItemModel::rowsInserted, this, again)
                          << connect(upcoming, &QAbstractItemModel::rowsRemoved, this, again)
                          << connect(upcoming, &QAbstractItemModel::rowsMoved, this, again)
                          << connect(upcoming, &QAbstractItemModel::dataChanged, this, again)
                          << connect(upcoming, &QAbstractItemModel::modelReset, this, again);
        }
    }
    Q_EMIT playerChanged();
    refresh();
}

void UpNextRows::setCurrentTrackId(const QString &id)
{
    if (id == m_currentTrackId)
        return;
    m_currentTrackId = id;
    Q_EMIT currentTrackIdChanged();
    refresh();
}

// Gives the queue index only while the player's current track matches the id set here, else -1. On
// -1 the list is empty and edits do nothing, so a row cannot act on another track's queue.
int UpNextRows::currentPosition() const
{
    if (!m_player || m_currentTrackId.isEmpty())
        return -1;
    const int index = m_player->currentIndex();
    return index >= 0 && m_player->isCurrentTrackId(m_currentTrackId) ? index : -1;
}

void UpNextRows::refresh()
{
    QList<Track> upcoming;
    QList<bool> marks;
    if (currentPosition() >= 0) {
        if (UpcomingModel *model = m_player->upcomingModel()) {
            for (int row = 0; row < model->count(); ++row) {
                upcoming.append(model->trackAt(row));
                marks.append(model->autoAddedAt(row));
            }
        }
    }
    const QStringList keys = rowKeys(upcoming);
    QList<Row> rows;
    for (int i = 0; i < std::min<qsizetype>(upcoming.size(), MaxRows); ++i)
        rows.append({upcoming.at(i), keys.at(i), marks.at(i)});

    // Counts all upcoming tracks, beyond MaxRows too, so a change past the last row shown still
    // resets the model and is announced.
    const int count = int(upcoming.size());
    if (rows == m_rows && count == m_upcomingCount)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    m_upcomingCount = count;
    endResetModel();
    Q_EMIT rowsChanged();
}

QString UpNextRows::rowKeyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).key : QString();
}

Track UpNextRows::trackAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).track : Track();
}

void UpNextRows::play(int row)
{
    const int position = currentPosition();
    if (position < 0 || row < 0 || row >= m_rows.size())
        return;
    // Row 0 sits right after the current track: with the current one at index 4, row 2 plays index
    // 7.
    UiTaskGuard::start(m_player->play(m_rows.at(row).track, std::nullopt, position + row + 1),
                       QStringLiteral("Playing a song from Up Next"));
}

void UpNextRows::remove(int row)
{
    // Rows are the start of the upcoming list in the same order, so a row number is also its index
    // there.
    if (currentPosition() >= 0 && row >= 0 && row < m_rows.size())
        m_player->removeUpcoming(row);
}

void UpNextRows::clear()
{
    if (currentPosition() >= 0)
        m_player->clearUpcoming();
}

// Returns the row where the track ends up, or -1 when nothing moves.
int UpNextRows::drop(int from, int gap)
{
    if (currentPosition() < 0 || from < 0 || from >= m_rows.size())
        return -1;
    const int to = placeAfterDrop(from, gap, int(m_rows.size()));
    if (to == from)
        return -1;
    m_player->moveUpcoming(from, to);
    return to;
}

QString UpNextRows::countLabel(int count)
{
    if (count <= 0)
        return QString();
    return QString::number(count) + (count == 1 ? QStringLiteral(" song") : QStringLiteral(" songs"));
}

// Gaps are numbered 0 to count with the dragged row still in place, so taking it out shifts later
// gaps down by one. Of five rows, row 1 dropped in gap 4 lands at 3, gaps 1 and 2 leave it at 1,
// and row 3 dropped in gap 1 lands at 1.
int UpNextRows::placeAfterDrop(int from, int gap, int count)
{
    const int clampedGap = std::clamp(gap, 0, count);
    const int place = clampedGap > from ? clampedGap - 1 : clampedGap;
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its
    // bounds in order.
    return std::clamp(place, 0, std::max(0, count - 1));
}

// Numbers repeats of an id so that a song queued twice has two keys: A, B, A gives A#0, B#0, A#1.
// Removing the first A turns the second one's key into A#0.
QStringList UpNextRows::rowKeys(const QList<Track> &tracks)
{
    QHash<QString, int> seen;
    QStringList keys;
    keys.reserve(tracks.size());
    for (const Track &track : tracks)
        keys.append(track.id + QLatin1Char('#') + QString::number(seen[track.id]++));
    return keys;
}

int UpNextRows::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant UpNextRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TrackRole:
        return QVariant::fromValue(row.track);
    case RowKeyRole:
        return row.key;
    case AutoAddedRole:
        return row.autoAdded;
    case PositionRole:
        // This is the row in this list, not the index in the player's queue.
        return index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> UpNextRows::roleNames() const
{
    return {{TrackRole, "track"}, {RowKeyRole, "rowKey"}, {AutoAddedRole, "autoAdded"}, {PositionRole, "position"}};
}
