#include "app/store/track_list_model.h"

#include <algorithm>

void TrackListModel::setTracks(const QList<Track> &tracks)
{
    if (tracks == m_tracks)
        return;
    const auto sameSong = [](const Track &a, const Track &b) { return a.sameSong(b); };
    if (std::equal(tracks.cbegin(), tracks.cend(), m_tracks.cbegin(), m_tracks.cend(), sameSong)) {
        // Same songs in the same order: only the rows whose fields changed are read again.
        for (int i = 0; i < tracks.size(); ++i) {
            if (tracks.at(i) == m_tracks.at(i))
                continue;
            m_tracks[i] = tracks.at(i);
            Q_EMIT dataChanged(index(i), index(i));
        }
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
        return QVariant::fromValue(track);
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
