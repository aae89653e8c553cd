#pragma once

#include "core/records/track.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The songs after the current one, as the Up Next list shows them: each with the mark of the songs
// autoplay or a song radio appended. The Player hands it every change of its queue; rows that stay
// keep their delegates, and only what changed is announced.
class UpcomingModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TrackRole = Qt::UserRole + 1,
        TrackIdRole,
        AutoAddedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_rows.size()); }
    Track trackAt(int row) const;
    bool autoAddedAt(int row) const;
    // The upcoming songs now, and the ids of the ones that were added for the user. True when
    // anything changed.
    bool setUpcoming(const QList<Track> &tracks, const QSet<QString> &autoAddedIds);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        Track track;
        bool autoAdded = false;

        friend bool operator==(const Row &a, const Row &b) = default;
    };

    // Same songs in the same places: announces the rows whose fields or mark changed.
    void updateRows(const QList<Row> &rows);

    QList<Row> m_rows;
};
