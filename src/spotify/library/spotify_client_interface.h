#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"
#include "spotify/library/spotify_release_source.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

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
    // The catalogue's songs for a search query (already built with its terms).
    virtual QCoro::Task<QList<Track>> searchTracks(QString query) = 0;
    // A Spotify playlist the user may change: collaborative, without an owner, or the user's own.
    virtual bool isEditablePlaylist(const Collection &collection) const = 0;
    // Gives the track that was added: a song of another source is added as its Spotify match.
    // Fails with a SpotifyApiError whose text the screens show.
    virtual QCoro::Task<Track> addToPlaylist(Collection playlist, Track track) = 0;
    // Keeps uploaded cover bytes in memory and gives the key the screens find them under.
    using CoverRegistrar = std::function<QString(const QString &playlistId, const QByteArray &bytes)>;
    virtual void setCoverRegistrar(CoverRegistrar registrar) = 0;
    // The catalogue's song best matching a title and artist, none when nothing matches.
    virtual QCoro::Task<std::optional<Track>> findBestMatch(QString title, QString artist) = 0;
    // The song itself when it is a Spotify song, else the catalogue's best match for it.
    virtual QCoro::Task<std::optional<Track>> spotifyMatchFor(Track track) = 0;

Q_SIGNALS:
    void changed();
};
