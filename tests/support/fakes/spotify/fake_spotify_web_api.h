#pragma once

#include "spotify/auth/spotify_settings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class FakeSpotifyAccounts;
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpServer;
class QUrlQuery;

// A fake Spotify Web API on 127.0.0.1 beside a FakeSpotifyAccounts: it accepts exactly the access
// tokens that fake gave out (one token world), and serves a scripted library whose songs are
// generated on request, so a user with thousands of saved songs costs nothing to hold. Failures
// (401, 403 with or without "PREMIUM", 404, 429 with or without Retry-After, any status) and
// delays, real or held until released, can be switched on per path.
//
// It answers as the Web API answers an app in development mode since February 2026 (the
// "February 2026 Web API Dev Mode Changes" migration guide and changelog): at most 10 items a page
// on search and an artist's albums, "/v1/artists/<id>/top-tracks", "/v1/playlists/<id>/tracks"
// and the album save and remove on "/v1/me/albums" refused with 403, listing items under "item"
// beside (or instead of) the deprecated "track", playlists counted under "items" beside (or
// instead of) "tracks", artists without "followers", "genres" and "popularity". Objects carry
// what the reference shows: "type", nulls where it gives nulls, playlists with no picture
// ("images": null) or one picture without a size.
class FakeSpotifyWebApi : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;        // decoded
        QString encodedPath; // as it came on the wire
        QString query;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        QString queryItem(const QString &key) const;
        // A query value as a form encodes it: "+" is a blank.
        QString formItem(const QString &key) const;
        // The body as JSON (null when it is none).
        boost::json::value json() const;
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    struct Playlist {
        QString id;
        QString name;
        QString ownerId = QStringLiteral("robinvale");
        QString ownerName = QStringLiteral("Robin Vale");
        int trackCount = 0; // every item, songs or not (see setItemsThatAreNoSongs)
        bool collaborative = false;
        QString description;
    };

    explicit FakeSpotifyWebApi(FakeSpotifyAccounts &accounts, QObject *parent = nullptr);
    ~FakeSpotifyWebApi() override;

    QUrl baseUrl() const;
    // The accounts fake's settings with this Web API as the API base.
    SpotifySettings settings() const;

    // ---- the library ----
    // Saved songs 0 .. count-1, with "total" = count; the indices in `localFiles` are local files.
    void setSavedTrackCount(int count) { m_savedTracks = count; }
    void setLocalSavedTracks(const QSet<int> &indices) { m_localSaved = indices; }
    void setPlaylists(const QList<Playlist> &playlists) { m_playlists = playlists; }
    // The items of playlist `id` (from 0) that are podcast episodes and local files.
    void setItemsThatAreNoSongs(const QString &id, const QSet<int> &episodes, const QSet<int> &localFiles);
    // `count` generated playlists "pl0" .. of the signed-in user, each with `tracksEach` songs.
    void generatePlaylists(int count, int tracksEach);
    // Saved albums "al0" .. each with `tracksEach` songs; "/v1/albums/<id>" answers for them.
    void setSavedAlbumCount(int count, int tracksEach = 12);
    // Playlist item listings refuse a "limit" above this with a 400 that names the limit.
    void setMaxPlaylistItemsLimit(int limit) { m_maxItemsLimit = limit; }
    // "next" addresses name this scheme and host instead of the fake's own (empty: its own).
    void setNextBase(const QString &base) { m_nextBase = base; }
    // Every page of the saved songs gives this "next" (a listing that goes round in circles).
    void setSavedTracksNextOverride(const std::optional<QString> &next) { m_savedNextOverride = next; }

    // The JSON of generated song `index` as a listing item.
    static QByteArray savedItemJson(int index, bool local = false);
    static boost::json::object savedItem(int index, bool local = false);

    // Development mode (the default): the endpoints and limits of an app with its own client id.
    // Off, the fake answers like the Web API before February 2026 (or an app in extended quota
    // mode): top tracks and "/v1/me/albums" writes served, up to 50 items a page everywhere.
    void setDevelopmentMode(bool on);
    bool developmentMode() const { return m_developmentMode; }

    // ---- the catalogue ----
    // "/v1/search" with exactly this "q" and "type" ("track" or "artist") answers these items;
    // any other query finds what setAnySearchResults gave (nothing unless it was called).
    void setSearchResults(const QString &type, const QString &query, const boost::json::array &items);
    void setAnySearchResults(const QString &type, const boost::json::array &items) { m_anySearchResults.insert(type, items); }
    // Search and artist-release listings refuse a "limit" above this with a 400 naming the limit
    // (10 in development mode, 50 outside it).
    void setMaxCatalogueLimit(int limit) { m_maxCatalogueLimit = limit; }
    void setArtist(const QString &id, const boost::json::object &artist) { m_artists.insert(id, artist); }
    // "/v1/artists/<id>/albums" answers these items (all of them, whatever the limit).
    void setArtistReleases(const QString &id, const boost::json::array &items) { m_releases.insert(id, items); }
    void setArtistTopTracks(const QString &id, const boost::json::array &tracks) { m_topTracks.insert(id, tracks); }
    // Catalogue objects as the Web API gives them.
    static boost::json::object catalogueTrack(const QString &id, const QString &name, const QStringList &artists);
    static boost::json::object catalogueArtist(const QString &id, const QString &name);
    static boost::json::object catalogueAlbum(const QString &id, const QString &name);
    // A podcast episode as a playlist lists it: "type" "episode", a "show", no artists or album.
    static boost::json::object catalogueEpisode(const QString &id, const QString &name);

    // ---- the player ----
    // A Connect device of the account, as "/v1/me/player/devices" lists it.
    struct Device {
        QString id;
        QString name;
        QString type = QStringLiteral("Computer");
        bool restricted = false;
        int volumePercent = 100;
        bool supportsVolume = true;
    };
    // What plays on the account.
    struct PlayerState {
        QString deviceId{};
        QString uri{};
        qint64 progressMs = 0;
        qint64 durationMs = 180000;
        bool playing = false;
        // The album, artist or playlist it plays from; empty for songs played by their URIs.
        QString contextUri{};
    };
    // Player requests that name an unknown device get 404 "Device not found"; those that name
    // none while no device is active get 404 "No active device found"; a restricted device takes
    // no commands (403).
    void addDevice(const Device &device);
    void removeDevice(const QString &id);
    QList<Device> devices() const { return m_devices; }
    std::optional<Device> device(const QString &id) const;
    // None: "/v1/me/player" answers 204 (nothing plays anywhere). With a player clock the state is
    // read as of now: the progress of a playing song moves on, and a song that reaches its end
    // stops at its start, as a Connect device does after the last song of a play.
    std::optional<PlayerState> playerState() const;
    void setPlayerState(const std::optional<PlayerState> &state);
    // The clock the devices play by; none (the default) leaves every state as it was set, so a
    // test moves it itself. The fake world plays by the system clock.
    void setPlayerClock(Clock *clock);
    // Runs on the next turn of the event loop after each player request that was answered 2xx, so
    // that a test can make the named device do what it was asked.
    void setPlayerListener(std::function<void(const Request &)> listener) { m_playerListener = std::move(listener); }
    // The song object "/v1/me/player" gives for `uri`: a search result or a saved song with that
    // URI when there is one, else a song made up for it.
    boost::json::object playingItem(const QString &uri) const;

    // ---- failures and delays ----
    static Answer unauthorized();
    static Answer forbidden(bool premium);
    static Answer notFound();
    static Answer tooManyRequests(const std::optional<QByteArray> &retryAfter);
    static Answer status(int status, const QByteArray &body = QByteArrayLiteral("{}"));
    // The next `times` requests whose path starts with `pathPrefix` get `answer` (-1: all of them).
    void failNext(const QString &pathPrefix, const Answer &answer, int times = 1);
    void clearFailures() { m_failures.clear(); }
    // Answers for paths under `pathPrefix` leave after `ms` of real time.
    void setDelay(const QString &pathPrefix, int ms);
    // Answers for paths under `pathPrefix` wait until releaseHeld().
    void hold(const QString &pathPrefix);
    void releaseHeld();
    int heldCount() const { return int(m_held.size()); }
    // Writes (PUT, POST, DELETE) under `pathPrefix` answer `answer` instead of 200 with a snapshot
    // (or, for a new playlist, 201 with the playlist "created<n>").
    void setWriteAnswer(const QString &pathPrefix, const Answer &answer);

    QList<Request> requests() const { return m_log; }
    QList<Request> requestsTo(const QString &path) const;
    int requestCount(const QString &path = QString()) const;
    void clearRequests() { m_log.clear(); }

private:
    struct Failure {
        QString prefix;
        Answer answer;
        int times;
    };
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        Answer answer;
    };

    void handle(const QHttpServerRequest &httpRequest, QHttpServerResponder &&responder);
    Answer answer(const Request &request);
    Answer read(const Request &request) const;
    Answer player(const Request &request);
    Answer playerCommand(const Request &request, const boost::json::value &body);
    // Brings m_playerState up to the clock's now.
    void catchUpPlayer();
    boost::json::object deviceObject(const Device &device) const;
    Answer search(const QUrlQuery &query, const Request &request) const;
    // A new playlist is listed from then on; a change of details and songs added are kept.
    Answer createdPlaylist(const Request &request);
    void rememberDetails(const Request &request);
    Answer savedTracksPage(int offset, int limit) const;
    Answer playlistsPage(int offset, int limit) const;
    Answer savedAlbumsPage(int offset, int limit) const;
    Answer playlistItemsPage(const Playlist &playlist, int offset, int limit) const;
    QByteArray albumTracksPageJson(int album, int offset, int limit) const;
    QByteArray albumJson(int album, bool withTracks) const;
    QString nextAddress(const QString &path, int offset, int limit) const;
    static void send(QHttpServerResponder &responder, const Answer &answer);

    FakeSpotifyAccounts &m_accounts;
    std::unique_ptr<QHttpServer> m_server;
    QTcpServer *m_listener = nullptr;
    int m_savedTracks = 0;
    QSet<int> m_localSaved;
    QList<Playlist> m_playlists;
    QHash<QString, std::pair<QSet<int>, QSet<int>>> m_noSongs; // playlist id: episodes, local files
    int m_savedAlbums = 0;
    int m_albumTracks = 12;
    int m_maxItemsLimit = 50;
    QString m_nextBase;
    std::optional<QString> m_savedNextOverride;
    QList<Failure> m_failures;
    QMap<QString, int> m_delays;
    QSet<QString> m_holds;
    QList<Held> m_held;
    QList<std::pair<QString, Answer>> m_writeAnswers;
    QList<Request> m_log;
    QList<Device> m_devices;
    std::optional<PlayerState> m_playerState;
    Clock *m_playerClock = nullptr;
    qint64 m_stateTakenMs = 0; // when m_playerState was last brought up to date on the clock
    std::function<void(const Request &)> m_playerListener;
    int m_snapshots = 0;
    int m_created = 0;
    bool m_developmentMode = true;
    int m_maxCatalogueLimit = 10;
    QMap<QString, boost::json::array> m_searchResults;
    QMap<QString, boost::json::array> m_anySearchResults;
    QMap<QString, boost::json::object> m_artists;
    QMap<QString, boost::json::array> m_releases;
    QMap<QString, boost::json::array> m_topTracks;
    // The addresses of the songs added to each playlist, in order.
    QHash<QString, QStringList> m_added;
};
