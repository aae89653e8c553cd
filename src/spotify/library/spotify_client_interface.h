#pragma once

#include "core/notify/property_change_relay.h"
#include "core/records/artist.h"
#include "core/records/collection.h"
#include "core/records/track.h"
#include "spotify/library/library_status.h"
#include "spotify/library/spotify_release_source.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The user's Spotify library as the store, the sidebar and the library screens use it: the saved
// tracks that count as likes, the playlists and saved albums with their songs, the load state, the
// catalogue lookups of the artist page and search, and the playlist and library writes. `changed`
// follows every change of the lists; each property also has its own signal. The SpotifyClient
// implements it.
//
// The writes check their permission before any request and fail with a SpotifyApiError whose text
// the screens show unchanged.
class SpotifyClientInterface : public QObject, public SpotifyReleaseSource
{
    Q_OBJECT
    Q_PROPERTY(Status status READ loadStatus NOTIFY statusChanged)
    Q_PROPERTY(bool libraryReady READ libraryReady NOTIFY libraryReadyChanged)
    // A load of the library is under way (the first one, or a reload).
    Q_PROPERTY(bool libraryLoading READ libraryLoading NOTIFY libraryLoadingChanged)
    // In the library's order.
    Q_PROPERTY(QList<Collection> playlists READ playlists NOTIFY playlistsChanged)
    Q_PROPERTY(QList<Collection> savedAlbums READ savedAlbums NOTIFY savedAlbumsChanged)
    Q_PROPERTY(QList<Track> savedTracks READ savedTracks NOTIFY savedTracksChanged)

public:
    // LibraryStatus under the names QML can use: `SpotifyClient.Ready`.
    enum class Status { Idle, Loading, Ready, Error };
    Q_ENUM(Status)
    static_assert(int(Status::Idle) == int(LibraryStatus::idle) && int(Status::Loading) == int(LibraryStatus::loading)
                  && int(Status::Ready) == int(LibraryStatus::ready) && int(Status::Error) == int(LibraryStatus::error));

    using QObject::QObject;

    virtual LibraryStatus status() const = 0;
    Status loadStatus() const { return Status(int(status())); }
    virtual QList<Track> savedTracks() const = 0;
    virtual bool libraryReady() const = 0;
    virtual bool libraryLoading() const = 0;
    virtual const QList<Collection> &playlists() const = 0;
    virtual const QList<Collection> &savedAlbums() const = 0;
    // Reloads the liked songs, playlists and saved albums together; also the screens' retry after
    // an error. Never fails.
    virtual QCoro::Task<void> loadLibrary() = 0;

    // `force` reads the playlist again instead of the songs held from an earlier read.
    virtual QCoro::Task<QList<Track>> playlistTracks(QString playlistId, bool force = false) = 0;
    virtual QCoro::Task<QList<Track>> albumTracks(QString albumId) = 0;
    // The songs held for a playlist, none before its first read.
    virtual std::optional<QList<Track>> cachedTracks(const QString &playlistId) const = 0;
    // Re-reads the playlist in the background and sets its count; failures are dropped.
    virtual void refreshPlaylistCount(const QString &playlistId) = 0;
    // The playlists entry with the same id and source, else `collection` itself.
    Q_INVOKABLE virtual Collection libraryCopyOf(const Collection &collection) const = 0;
    // A Spotify playlist the user may change: collaborative, without an owner, or the user's own.
    Q_INVOKABLE virtual bool isEditablePlaylist(const Collection &collection) const = 0;
    Q_INVOKABLE virtual bool isAlbumSaved(const Collection &collection) const = 0;

    // ---- catalogue lookups ----
    // The catalogue's songs for a search query (already built with its terms).
    virtual QCoro::Task<QList<Track>> searchTracks(QString query) = 0;
    virtual QCoro::Task<Artist> fetchArtist(QString artistId) = 0;
    // Empty on a Spotify API error.
    virtual QCoro::Task<QList<Track>> artistTopTracks(QString artistId) = 0;
    // The artist named so (ignoring case), else the first found; none when nothing is found.
    virtual QCoro::Task<std::optional<Artist>> findArtist(QString name) = 0;
    // The catalogue's song best matching a title and artist, none when nothing matches.
    virtual QCoro::Task<std::optional<Track>> findBestMatch(QString title, QString artist) = 0;
    // The song itself when it is a Spotify song, else the catalogue's best match for it.
    virtual QCoro::Task<std::optional<Track>> spotifyMatchFor(Track track) = 0;

    // ---- playlist and library writes ----
    virtual QCoro::Task<Collection> createPlaylist(QString name, QString description, bool isPublic) = 0;
    virtual QCoro::Task<Collection> editPlaylistDetails(Collection playlist, QString name, QString description) = 0;
    virtual QCoro::Task<Collection> setPlaylistCover(Collection playlist, QByteArray jpeg) = 0;
    // Gives the track that was added: a song of another source is added as its Spotify match.
    virtual QCoro::Task<Track> addToPlaylist(Collection playlist, Track track) = 0;
    virtual QCoro::Task<void> removeFromPlaylist(Collection playlist, Track track) = 0;
    // Shows the new order at once and puts the old one back when the request fails.
    virtual QCoro::Task<void> moveInPlaylist(Collection playlist, int from, int to) = 0;
    virtual QCoro::Task<void> setAlbumSaved(Collection album, bool saved) = 0;
    virtual QCoro::Task<void> removePlaylistFromLibrary(Collection playlist) = 0;

    // Keeps uploaded cover bytes in memory and gives the key the screens find them under.
    using CoverRegistrar = std::function<QString(const QString &playlistId, const QByteArray &bytes)>;
    virtual void setCoverRegistrar(CoverRegistrar registrar) = 0;

Q_SIGNALS:
    void changed();
    void statusChanged();
    void libraryReadyChanged();
    void libraryLoadingChanged();
    void playlistsChanged();
    void savedAlbumsChanged();
    void savedTracksChanged();

private:
    PropertyChangeRelay m_relay{this, &SpotifyClientInterface::changed};
};
