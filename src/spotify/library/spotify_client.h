#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"
#include "spotify/library/spotify_client_interface.h"
#include "spotify/api/spotify_web_api.h"
#include "spotify/catalogue/spotify_catalogue.h"
#include "spotify/library/library_status.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

class Clock;
class SpotifyAccount;

// The signed-in user's Spotify library for the whole app: the liked songs, the playlists, the
// saved albums and the tracks of the playlists opened so far. Follows the account: loads when the
// link comes up, empties when it goes. Every Web API call goes through getJson and sendWrite.
// Notifies `changed` after every change. UI thread only.
class SpotifyClient : public SpotifyClientInterface
{
    Q_OBJECT
public:
    static constexpr qsizetype LikedLimit = 10000;
    static constexpr qsizetype PlaylistLimit = 500;
    static constexpr qsizetype SavedAlbumLimit = 500;
    static constexpr qsizetype PlaylistTrackLimit = 10000;
    static constexpr qsizetype AlbumTrackLimit = 500;
    static constexpr qint64 MaxTrackCount = qint64(1) << 30;

    SpotifyClient(SpotifyAccount &account, Clock &clock, QObject *parent = nullptr);
    // On the system clock.
    explicit SpotifyClient(SpotifyAccount &account, QObject *parent = nullptr);

    SpotifyAccount &account() const { return m_account; }
    LibraryStatus status() const override { return m_status; }
    const QList<Track> &likedTracks() const { return m_likedTracks; }
    // What the saved-tracks listing reports; may be more than likedTracks holds.
    qint64 likedTotal() const { return m_likedTotal; }
    const QList<Collection> &playlists() const override { return m_playlists; }
    const QList<Collection> &savedAlbums() const override { return m_savedAlbums; }
    quint64 generation() const { return m_generation; }
    // The page size a listing kind last accepted ("playlist_items"), if any.
    std::optional<int> learnedPageSize(const QString &kind) const;

    QCoro::Task<boost::json::object> getJson(QString address, bool retried = false);
    QCoro::Task<std::optional<boost::json::object>> sendWrite(QByteArray method, QString path,
                                                              std::optional<boost::json::value> body = std::nullopt,
                                                              bool retried = false,
                                                              std::optional<QString> picture = std::nullopt);
    SpotifyWebApi &webApi() { return m_api; }

    // Loads when the link came up, clears when it went.
    void onAccountChanged();
    // Also the screens' retry after an error. Never fails.
    QCoro::Task<void> loadLibrary() override;
    QCoro::Task<QList<Track>> playlistTracks(QString playlistId, bool force = false) override;
    QCoro::Task<QList<Track>> albumTracks(QString albumId) override;
    std::optional<QList<Track>> cachedTracks(const QString &playlistId) const override;

    bool isAlbumSaved(const Collection &collection) const override;
    bool isEditablePlaylist(const Collection &collection) const override;
    // The playlists entry with the same id and source, else `collection` itself.
    Collection libraryCopyOf(const Collection &collection) const override;
    void setPlaylistCount(const QString &playlistId, qint64 count);
    void adjustPlaylistCount(const QString &playlistId, qint64 delta);
    // Re-reads the playlist in the background and sets its count; failures are dropped.
    void refreshPlaylistCount(const QString &playlistId) override;
    bool isRefreshing(const QString &playlistId) const { return m_refreshing.contains(playlistId); }

    // A cover uploaded during this run ("tallowen-cover:" key) replaces the playlist's artwork
    // until the process ends.
    void setCoverOverride(const QString &playlistId, const QString &coverKey);
    QString coverOverride(const QString &playlistId) const { return m_coverOverrides.value(playlistId); }

    void setCoverRegistrar(CoverRegistrar registrar) override { m_coverRegistrar = std::move(registrar); }

    // ---- catalogue lookups (no state) ----
    SpotifyCatalogue &catalogue() { return m_catalogue; }
    QCoro::Task<QList<Track>> searchTracks(QString query) override;
    QCoro::Task<std::optional<Track>> findBestMatch(QString title, QString artist) override;
    QCoro::Task<std::optional<Artist>> findArtist(QString name) override;
    QCoro::Task<QList<Collection>> artistReleases(QString artistId, QString includeGroups = QStringLiteral("album,single")) override;
    QCoro::Task<QList<Track>> artistTopTracks(QString artistId) override;
    QCoro::Task<Artist> fetchArtist(QString artistId) override;
    // A Spotify track as it is, else its best Spotify match; every failure gives none.
    QCoro::Task<std::optional<Track>> spotifyMatchFor(Track track) override;

    // ---- playlist and library writes ----
    // Each checks its scope before any request and updates the library when its request succeeded.
    static constexpr qsizetype MaxCoverBytes = 262144;
    QCoro::Task<Collection> createPlaylist(QString name, QString description, bool isPublic) override;
    QCoro::Task<Collection> editPlaylistDetails(Collection playlist, QString name, QString description) override;
    QCoro::Task<Collection> setPlaylistCover(Collection playlist, QByteArray jpeg) override;
    // Gives the track that was added: a song of another source is added as its Spotify match.
    QCoro::Task<Track> addToPlaylist(Collection playlist, Track track) override;
    QCoro::Task<void> removeFromPlaylist(Collection playlist, Track track) override;
    // Shows the new order at once and puts the old one back when the request fails.
    QCoro::Task<void> moveInPlaylist(Collection playlist, int from, int to) override;
    QCoro::Task<void> setAlbumSaved(Collection album, bool saved) override;
    QCoro::Task<void> removePlaylistFromLibrary(Collection playlist) override;

    // ---- what the store reads ----
    QList<Track> savedTracks() const override { return m_likedTracks; }
    bool libraryReady() const override { return m_status == LibraryStatus::ready; }
    bool libraryLoading() const override { return m_status == LibraryStatus::loading; }
    bool isLinked() const override;

private:
    using PageReader = std::function<void(const boost::json::object &page)>;
    using PageDone = std::function<void(bool hasNext)>;

    // Reads `firstPage` (or fetches `address`) and follows "next" while fewer than `limit` are
    // held. Stops when "next" repeats an address already read, when a page adds nothing, or when
    // `overtaken` says the result is no longer wanted.
    QCoro::Task<void> readPages(QString address, std::optional<boost::json::object> firstPage, qsizetype limit,
                                std::function<qsizetype()> held, PageReader read, PageDone pageDone,
                                std::function<bool()> overtaken);
    QCoro::Task<QList<Track>> readSavedTracks(quint64 generation);
    QCoro::Task<QList<Collection>> readPlaylists(quint64 generation);
    QCoro::Task<QList<Collection>> readSavedAlbums(quint64 generation);
    QCoro::Task<void> runCountRefresh(QString playlistId);
    void clearLibrary();
    void replacePlaylistCount(const QString &playlistId, const std::function<qint64(qint64)> &count);
    void replacePlaylist(const Collection &playlist);
    QString registerCover(const QString &playlistId, const QByteArray &bytes);

    SpotifyAccount &m_account;
    SpotifyWebApi m_api;
    SpotifyCatalogue m_catalogue{m_api};
    CoverRegistrar m_coverRegistrar;
    quint64 m_coverCounter = 0;
    LibraryStatus m_status = LibraryStatus::idle;
    QList<Track> m_likedTracks;
    qint64 m_likedTotal = 0;
    QList<Collection> m_playlists;
    QList<Collection> m_savedAlbums;
    bool m_wasConnected = false;
    quint64 m_generation = 0;
    QHash<QString, QList<Track>> m_trackCache;
    QHash<QString, QString> m_coverOverrides;
    QSet<QString> m_refreshing;
    QHash<QString, int> m_learnedPageSizes;
};
