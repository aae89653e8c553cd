#pragma once

#include "app/store/app_store.h"
#include "core/records/listen_event.h"
#include "core/records/track.h"

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>


// The songs of one local calendar day of the history: each once, with how often it was heard that
// day, in the order of its latest listen of the day.
struct ListenDayGroup {
    QDate day;
    QList<std::pair<Track, int>> entries;
    QHash<QString, qsizetype> index; // songKey -> position in entries
};

// Recently played as its list shows it: a heading per day (today first) and a row per song of
// that day with its count. Every row plays the history's songs, each once and newest first, from
// its own song, whichever day it stands under. It follows the store's listens; a new one changes
// only the rows it concerns, so a row that has the keyboard focus keeps it.
class RecentlyPlayedList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The history's songs, newest first, one per song: the queue of every row and of "Play all".
    Q_PROPERTY(QList<Track> queue READ queue NOTIFY changed)

public:
    enum Role { KindRole = Qt::UserRole + 1, HeadingRole, FirstRole, TrackRole, CountRole, QueueIndexRole };

    static QList<ListenDayGroup> groupListensByDay(const QList<ListenEvent> &newestFirst);
    // "TODAY", "YESTERDAY", the weekday within the last week, else "12 MARCH" (with the year when
    // it is not this year's). Days are counted between calendar dates, not in 24-hour steps.
    static QString dayHeadingLabel(const QDate &day, const QDate &today);

    explicit RecentlyPlayedList(QObject *parent = nullptr);
    ~RecentlyPlayedList() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    int count() const { return int(m_rows.size()); }
    QList<Track> queue() const { return m_queue; }

    // Plays the whole queue from its first song.
    Q_INVOKABLE void playAll();
    // Rebuilds from the store's history, with today as the store's clock says.
    void reload();

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    struct Row {
        // The day's heading, or the day and the song's key: what stays the same row from one
        // reload to the next.
        QString identity;
        bool heading = false;
        QString label;
        bool first = false;
        Track track;
        int count = 0;
        int queueIndex = 0;

        friend bool operator==(const Row &, const Row &) = default;
    };

    // Changes the rows to `rows` in place: only the rows that came or went are removed and
    // inserted, the others keep their views (and the keyboard focus) and are told what changed.
    void applyRows(const QList<Row> &rows);

    QPointer<AppStore> m_store;
    QList<Row> m_rows;
    QList<Track> m_queue;
};
