#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"
#include "spotify/library/spotify_release_source.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

// The user's Spotify library as the store and the sidebar use it: the saved tracks that count as
// likes, whether the library has loaded, the playlists and saved albums with their songs, and the
// artists' releases for the feed. The SpotifyClient implements it.
class SpotifyClientInterface : public QObject, public SpotifyReleaseSource
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<Track> savedTracks() const = 0;
    virtual bool libraryReady() const = 0;
    // A load of the library is under way (the first one, or a reload).
    virtual bool libraryLoading() const = 0;
    // In the library's order.
    virtual const QList<Collection> &playlists() const = 0;
    virtual const QList<Collection> &savedAlbums() const = 0;
    // `force` reads the playlist again instead of the songs held from an earlier read.
    virtual QCoro::Task<QList<Track>> playlistTracks(QString playlistId, bool force = false) = 0;
    virtual QCoro::Task<QList<Track>> albumTracks(QString albumId) = 0;

Q_SIGNALS:
    void changed();
};
