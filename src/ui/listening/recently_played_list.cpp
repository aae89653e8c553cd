/*
 * Turns the store's listening history into a flat list of day headings and songs, with a separate
 * queue of unique songs for playback. A change of store or of its history leads to reload, which
 * groups the listens by day and builds a complete new row list. applyRows then edits the shown
 * rows to match it, pairing old and new rows by their identity. The queue index in each song row
 * links it to the shared queue.
 */
#include "ui/listening/recently_played_list.h"

#include "app/store/app_store.h"
#include "app/store/listening_recorder.h"
#include "core/records/song_keys.h"
#include "player/player_interface.h"
#include "services/stats/listen_history.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QDateTime>
#include <QLocale>

// Only the last group is compared, so listens of one day must be adjacent, as newest-first order
// makes them; otherwise a day would get two groups. Listens A, B, A on one day give the entries A
// with 2 and B with 1.
QList<ListenDayGroup> RecentlyPlayedList::groupListensByDay(const QList<ListenEvent> &newestFirst)
{
    QList<ListenDayGroup> groups;
    for (const ListenEvent &listen : newestFirst) {
        // The local date decides: a listen at 23:30 UTC falls on the next day where the clock is
        // one hour ahead.
        const QDate day = listen.at.toLocalTime().date();
        if (groups.isEmpty() || groups.last().day != day)
            groups.append(ListenDayGroup{day, {}, {}});
        ListenDayGroup &group = groups.last();
        const QString key = songKey(listen.track);
        const auto known = group.index.constFind(key);
        if (known != group.index.cend()) {
            // The entry keeps its place and its track from the latest listen; earlier listens only
            // raise the count.
            group.entries[known.value()].second += 1;
        } else {
            // The size before the append is the position the new entry will take.
            group.index.insert(key, group.entries.size());
            group.entries.append({listen.track, 1});
        }
    }
    return groups;
}

QString RecentlyPlayedList::dayHeadingLabel(const QDate &day, const QDate &today)
{
    // English names, whatever the system's language.
    const QLocale english = QLocale::c();
    // Seen from 10 March, 9 March is 1 day back, 4 March is 6 and gets its weekday, and 3 March is
    // 7 and reads "3 MARCH", since its weekday name would be the same as today's. A day after
    // today gives a negative number and also falls through to the date.
    const qint64 days = day.daysTo(today);
    if (days == 0)
        return QStringLiteral("TODAY");
    if (days == 1)
        return QStringLiteral("YESTERDAY");
    if (days >= 2 && days <= 6)
        return english.dayName(day.dayOfWeek(), QLocale::LongFormat).toUpper();
    QString label = QString::number(day.day()) + QLatin1Char(' ') + english.monthName(day.month(), QLocale::LongFormat).toUpper();
    if (day.year() != today.year())
        label += QLatin1Char(' ') + QString::number(day.year());
    return label;
}

RecentlyPlayedList::RecentlyPlayedList(QObject *parent)
    : QAbstractListModel(parent)
{
}

RecentlyPlayedList::~RecentlyPlayedList() = default;

int RecentlyPlayedList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant RecentlyPlayedList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole: return row.heading ? QStringLiteral("heading") : QStringLiteral("song");
    case HeadingRole: return row.label;
    case FirstRole: return row.first;
    case TrackRole: return QVariant::fromValue(row.track);
    case CountRole: return row.count;
    case QueueIndexRole: return row.queueIndex;
    default: return {};
    }
}

QHash<int, QByteArray> RecentlyPlayedList::roleNames() const
{
    return {{KindRole, "kind"},   {HeadingRole, "heading"}, {FirstRole, "first"},
            {TrackRole, "track"}, {CountRole, "count"},     {QueueIndexRole, "queueIndex"}};
}

void RecentlyPlayedList::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::historyChanged, this, &RecentlyPlayedList::reload);
    Q_EMIT storeChanged();
    // Also runs without a store, which empties the rows and the queue.
    reload();
}

void RecentlyPlayedList::reload()
{
    QList<Row> rows;
    QList<Track> queue;
    if (m_store) {
        const QList<ListenEvent> listens = ListeningRecorder::listensNewestFirst(m_store->listenHistory().events());
        queue = ListeningRecorder::uniqueTracks(listens);
        // Maps each song's key to its place in the queue, so a song heard on two days has two rows
        // with the same queue index.
        QHash<QString, int> queueIndex;
        for (qsizetype i = 0; i < queue.size(); ++i)
            queueIndex.insert(songKey(queue.at(i)), int(i));
        const QDate today = QDateTime::fromMSecsSinceEpoch(m_store->clock().nowMs()).toLocalTime().date();
        for (const ListenDayGroup &group : groupListensByDay(listens)) {
            const QString day = group.day.toString(Qt::ISODate);
            Row heading;
            // A heading is identified by the bare ISO date and a song by date, slash and key, so
            // the same song under two days stays two rows. The label is left out: when "TODAY"
            // turns into "YESTERDAY" the row stays and is only updated.
            heading.identity = day;
            heading.heading = true;
            heading.label = dayHeadingLabel(group.day, today);
            heading.first = rows.isEmpty();
            rows.append(heading);
            for (const auto &[track, count] : group.entries) {
                Row song;
                song.identity = day + QLatin1Char('/') + songKey(track);
                song.track = track;
                song.count = count;
                song.queueIndex = queueIndex.value(songKey(track));
                rows.append(song);
            }
        }
    }
    // Set before the rows change, so a view that reads the queue while handling the row signals
    // gets the new one.
    m_queue = queue;
    applyRows(rows);
    Q_EMIT changed();
}

// With old rows D, D/a, D/b and new rows D, D/c, D/a, D/b, the head is 1 and the tail 2. The old
// middle is then 0 and the new one 1, so a single row is inserted at position 1 and nothing is
// removed.
void RecentlyPlayedList::applyRows(const QList<Row> &rows)
{
    // The rows alike at the start and at the end stay; what lies between is replaced.
    qsizetype head = 0;
    while (head < m_rows.size() && head < rows.size() && m_rows.at(head).identity == rows.at(head).identity)
        ++head;
    qsizetype tail = 0;
    // Taking the head off both sizes keeps a row from being counted at both ends, which could make
    // a middle negative.
    while (tail < m_rows.size() - head && tail < rows.size() - head
           && m_rows.at(m_rows.size() - 1 - tail).identity == rows.at(rows.size() - 1 - tail).identity)
        ++tail;
    const qsizetype oldMiddle = m_rows.size() - head - tail;
    const qsizetype newMiddle = rows.size() - head - tail;
    if (oldMiddle > 0) {
        // Qt takes the last row inclusively, hence the -1, and the change to m_rows must stay
        // between the begin and end calls.
        beginRemoveRows(QModelIndex(), int(head), int(head + oldMiddle - 1));
        m_rows.remove(head, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows(QModelIndex(), int(head), int(head + newMiddle - 1));
        for (qsizetype i = 0; i < newMiddle; ++i)
            m_rows.insert(head + i, rows.at(head + i));
        endInsertRows();
    }
    // The rows that stayed may show another count, place in the queue or heading.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Both lists now have the same length and the same identities in order, so they can be
        // compared by position.
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

void RecentlyPlayedList::playAll()
{
    PlayerInterface *player = m_store ? m_store->player() : nullptr;
    if (!player || m_queue.isEmpty())
        return;
    UiTaskGuard::start(player->play(m_queue.first(), m_queue), QStringLiteral("Playing the recently played songs"));
}
