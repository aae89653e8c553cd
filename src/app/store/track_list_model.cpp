#include "app/store/track_list_model.h"

#include <algorithm>

void TrackListModel::setTracks(const QList<Track> &tracks)
{
    if (tracks == m_tracks)
        return;
    // The songs both lists begin and end with; a like, an unlike or songs added at the end change
    // only the rows between, so a long list keeps its place and the rows around it.
    const qsizetype shorter = std::min(tracks.size(), m_tracks.size());
    qsizetype head = 0;
    while (head < shorter && tracks.at(head).sameSong(m_tracks.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && tracks.at(tracks.size() - 1 - tail).sameSong(m_tracks.at(m_tracks.size() - 1 - tail)))
        ++tail;
    const qsizetype removed = m_tracks.size() - head - tail;
    const qsizetype added = tracks.size() - head - tail;
    if (removed > 0 && added > 0) {
        // Songs replaced in the middle: the view reads the whole list again.
        beginResetModel();
        m_tracks = tracks;
        endResetModel();
        if (removed != added)
            Q_EMIT countChanged();
        return;
    }
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        m_tracks.remove(head, removed);
        endRemoveRows();
    } else if (added > 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        m_tracks.insert(head, added, Track());
        std::copy(tracks.cbegin() + head, tracks.cbegin() + head + added, m_tracks.begin() + head);
        endInsertRows();
    }
    // The rows that stayed are read again only where a field changed.
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (tracks.at(i) == m_tracks.at(i))
            continue;
        m_tracks[i] = tracks.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    if (removed > 0 || added > 0)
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
