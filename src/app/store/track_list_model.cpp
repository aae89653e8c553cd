#include "app/store/track_list_model.h"

#include "app/store/record_variants.h"

void TrackListModel::setTracks(const QList<Track> &tracks)
{
    if (tracks == m_tracks) {
        // Same songs in the same order; fields may still differ.
        m_tracks = tracks;
        if (!m_tracks.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_tracks.size()) - 1));
        return;
    }
    const bool countChanges = tracks.size() != m_tracks.size();
    beginResetModel();
    m_tracks = tracks;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tracks.size());
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tracks.size())
        return {};
    const Track &track = m_tracks[index.row()];
    switch (role) {
    case TrackIdRole:
        return track.id;
    case Qt::DisplayRole:
    case TitleRole:
        return track.title;
    case ArtistRole:
        return track.artist;
    case ArtistIdRole:
        return track.artistId;
    case ArtworkRole:
        return track.artwork;
    case ArtworkLargeRole:
        return track.artworkLarge;
    case DurationRole:
        return track.duration;
    case SourceRole:
        return track.source;
    case TrackRole:
        return RecordVariants::fromTrack(track);
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackListModel::roleNames() const
{
    return {
        {TrackIdRole, "trackId"},
        {TitleRole, "title"},
        {ArtistRole, "artist"},
        {ArtistIdRole, "artistId"},
        {ArtworkRole, "artwork"},
        {ArtworkLargeRole, "artworkLarge"},
        {DurationRole, "duration"},
        {SourceRole, "source"},
        {TrackRole, "track"},
    };
}
