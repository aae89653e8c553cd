/*
 * Holds one song list and emits tracksChanged when a replacement differs from it or an append adds
 * songs; lookups answer a miss with an empty track or -1.
 */
#include "ui/browse/feed_list.h"

FeedList::FeedList(QObject *parent)
    : QObject(parent)
{
}

void FeedList::setTracks(const QList<Track> &tracks)
{
    // An equal list stays silent, so tiles bound to it don't read again.
    if (tracks == m_tracks)
        return;
    m_tracks = tracks;
    Q_EMIT tracksChanged();
}

void FeedList::append(const QList<Track> &tracks)
{
    if (tracks.isEmpty())
        return;
    m_tracks.append(tracks);
    Q_EMIT tracksChanged();
}

Track FeedList::at(int index) const
{
    return index >= 0 && index < m_tracks.size() ? m_tracks.at(index) : Track();
}

int FeedList::indexOf(const Track &track) const
{
    for (qsizetype i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks.at(i).sameSong(track))
            return int(i);
    }
    return -1;
}
