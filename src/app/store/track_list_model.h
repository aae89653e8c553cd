#pragma once

#include "core/records/track.h"

#include <QAbstractListModel>
#include <QList>

// A list of songs for a view (Liked songs, Recently played).
class TrackListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TrackIdRole = Qt::UserRole + 1,
        TitleRole,
        ArtistRole,
        ArtistIdRole,
        ArtworkRole,
        ArtworkLargeRole,
        DurationRole,
        SourceRole,
        TrackRole, // the whole record, for handing back to the store and the Player
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_tracks.size()); }
    const QList<Track> &tracks() const { return m_tracks; }
    // Songs that come or go in one place are inserted or removed as rows; only a list changed in
    // more places than that resets the view. Rows whose fields changed are read again.
    void setTracks(const QList<Track> &tracks);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Track> m_tracks;
};
