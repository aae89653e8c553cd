/*
 * Serves a pretend Spotify Web API on a loopback port, for tests that list, search, write and
 * control playback. handle() logs a request and has answer() choose the reply: the token check
 * comes first, then queued failures, then the player, then writes, then read(). The reply is
 * worked out on arrival, so a held or delayed request has already changed the playlists or the
 * player before its answer goes out. Most listings are generated from an index, which gives the
 * same song on whichever page it appears. Playback has no timer: progress is computed from a clock
 * each time the player is asked.
 */
#include "support/fakes/spotify/fake_spotify_web_api.h"

#include "support/fakes/spotify/fake_spotify_accounts.h"

#include "core/time/clock.h"

#include <QDateTime>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTimer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

// Used when a request has no "limit". pageLimit() still lowers it to the endpoint's maximum, so
// with a maximum of 10 the page reports 10, not 20.
constexpr int DefaultLimit = 20;
// Search answers 5 items without a "limit".
constexpr int DefaultSearchLimit = 5;
// The library listings refuse a larger "limit". It is also the size of the track page embedded in
// a single album.
constexpr int MaxLimit = 50;

// Goes through UTF-8, which Boost.JSON strings hold. A null QString becomes "" and not JSON null,
// so builders that need null assign nullptr themselves.
boost::json::string jsonString(const QString &text)
{
    return boost::json::string(text.toStdString());
}

QByteArray serialized(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

// Widest first. The key and the width are both part of the address: key "al3" gives
// ".../al3/640.jpg", ".../al3/300.jpg" and ".../al3/64.jpg", so items with different keys never
// share a picture address.
boost::json::array images(const QString &key)
{
    boost::json::array list;
    for (int width : {640, 300, 64}) {
        boost::json::object image;
        image["url"] = jsonString(QStringLiteral("https://i.scdn.test/%1/%2.jpg").arg(key).arg(width));
        image["width"] = width;
        image["height"] = width;
        list.push_back(std::move(image));
    }
    return list;
}

// A playlist's pictures: none yet ("images": null) while it is empty, one picture without a size
// for a cover the owner chose, else the three sizes of a mosaic.
boost::json::value playlistImages(const QString &key, int index, int trackCount)
{
    if (trackCount == 0)
        return nullptr;
    // Positions 1, 4, 7 and so on have the single cover. The position in the listing decides, not
    // the id, so a playlist created in front of the others changes which form they get.
    if (index % 3 == 1) {
        boost::json::object image;
        image["url"] = jsonString(QStringLiteral("https://image-cdn.scdn.test/%1/cover.jpg").arg(key));
        image["height"] = nullptr;
        image["width"] = nullptr;
        return boost::json::array{std::move(image)};
    }
    return images(key);
}

boost::json::object artistReference(const QString &id, const QString &name)
{
    boost::json::object artist;
    artist["id"] = jsonString(id);
    artist["name"] = jsonString(name);
    artist["type"] = "artist";
    artist["uri"] = jsonString(QStringLiteral("spotify:artist:") + id);
    return artist;
}

// The seed alone fixes album, artist and duration, so a song built twice from one seed agrees with
// itself. Seed 100 gives album100, artist3 (100 % 97) and 150000 + 791900 % 120000 = 221900 ms.
// The product is computed in int, which holds for seeds up to 271181.
boost::json::object trackObject(const QString &id, const QString &name, int seed, bool withAlbum)
{
    boost::json::object track;
    // Songs listed inside their own album are built without the "album" key, so a reader of those
    // listings has to take the album from the request.
    if (withAlbum) {
        const QString albumId = QStringLiteral("album%1").arg(seed % 211);
        boost::json::object album;
        album["album_type"] = "album";
        album["id"] = jsonString(albumId);
        album["images"] = images(albumId);
        album["name"] = jsonString(QStringLiteral("Album %1").arg(seed % 211));
        album["release_date"] = "2019-05-17";
        album["release_date_precision"] = "day";
        album["type"] = "album";
        album["uri"] = jsonString(QStringLiteral("spotify:album:") + albumId);
        track["album"] = std::move(album);
    }
    // Artists repeat after 97 seeds and albums after 211, so seeds 0 and 97 share an artist but
    // not an album.
    track["artists"] = boost::json::array{artistReference(QStringLiteral("artist%1").arg(seed % 97), QStringLiteral("Artist %1").arg(seed % 97))};
    track["duration_ms"] = 150000 + (seed * 7919) % 120000;
    track["explicit"] = false;
    track["id"] = jsonString(id);
    track["is_local"] = false;
    track["name"] = jsonString(name);
    track["preview_url"] = nullptr;
    track["type"] = "track";
    track["uri"] = jsonString(QStringLiteral("spotify:track:") + id);
    return track;
}

// A local file as the listings give it: no id, no pictures, artists without ids.
boost::json::object localFileObject(const QString &name, int index)
{
    boost::json::object artist;
    artist["id"] = nullptr;
    artist["name"] = "Home Recordings";
    artist["type"] = "artist";
    artist["uri"] = nullptr;
    boost::json::object album;
    album["id"] = nullptr;
    album["images"] = boost::json::array();
    album["name"] = "";
    boost::json::object track;
    track["album"] = std::move(album);
    track["artists"] = boost::json::array{std::move(artist)};
    track["duration_ms"] = 200000;
    track["id"] = nullptr;
    track["is_local"] = true;
    track["name"] = jsonString(name);
    track["type"] = "track";
    // The index keeps the address of each local file distinct; with a null id it is the one field
    // besides the name that tells two of them apart.
    track["uri"] = jsonString(QStringLiteral("spotify:local:Home+Recordings::%1:200").arg(index));
    return track;
}

// A listing item in one of the forms the Web API sends for `index`: the older "track" key, the
// newer "item" key, or both.
boost::json::object listingItem(int index, boost::json::object content, bool local = false)
{
    boost::json::object item;
    item["added_at"] = "2024-03-01T12:00:00Z";
    item["added_by"] = nullptr;
    item["is_local"] = local;
    // Remainder 0 has "track" alone, 1 has "item" alone and 2 has both: index 3, 4 and 5 show the
    // three forms. The copy into "track" has to come before the second assignment, which moves the
    // content away.
    if (index % 3 != 1)
        item["track"] = content;
    if (index % 3 != 0)
        item["item"] = std::move(content);
    return item;
}

// Leaves the content type and the headers at their defaults. Answers with status 204 come through
// here too, with an empty body.
FakeSpotifyWebApi::Answer jsonAnswer(const QByteArray &body, int status = 200)
{
    FakeSpotifyWebApi::Answer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

// The status goes into the body and into the HTTP answer, so the two cannot disagree. "reason" is
// left out unless given; the player errors use it to tell refusals with the same status apart.
FakeSpotifyWebApi::Answer errorAnswer(int status, const QString &message, const char *reason = nullptr)
{
    boost::json::object error;
    error["status"] = status;
    error["message"] = jsonString(message);
    if (reason)
        error["reason"] = reason;
    boost::json::object body;
    body["error"] = std::move(error);
    return jsonAnswer(serialized(body), status);
}

// What an endpoint taken from development-mode apps answers.
FakeSpotifyWebApi::Answer withdrawn()
{
    return errorAnswer(403, QStringLiteral("Forbidden"));
}

// No value means the caller has to answer 400: a bad limit is refused and not clamped. With a
// maximum of 50, "limit=0", "limit=51" and "limit=abc" are all refused, "limit=50" passes, and a
// request without the key gets the smaller of fallback and maximum.
std::optional<int> pageLimit(const QUrlQuery &query, int max, int fallback = DefaultLimit)
{
    if (!query.hasQueryItem(QStringLiteral("limit")))
        return std::min(fallback, max);
    bool ok = false;
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit < 1 || limit > max)
        return std::nullopt;
    return limit;
}

int pageOffset(const QUrlQuery &query)
{
    // A missing or unreadable offset reads as 0, and a negative one is raised to 0. An offset past
    // the end is kept; the page loops then add nothing and the page comes out empty.
    return std::max(0, query.queryItemValue(QStringLiteral("offset")).toInt());
}

// The total is the size of the whole listing, independent of how many items this page holds. An
// empty next address becomes JSON null, which marks the last page.
boost::json::object pageObject(boost::json::array items, const QString &next, int offset, int limit, int total)
{
    boost::json::object page;
    page["items"] = std::move(items);
    page["limit"] = limit;
    page["offset"] = offset;
    page["total"] = total;
    if (next.isEmpty())
        page["next"] = nullptr;
    else
        page["next"] = jsonString(next);
    page["previous"] = nullptr;
    return page;
}

} // namespace

QString FakeSpotifyWebApi::Request::queryItem(const QString &key) const
{
    // Percent escapes are resolved, but a "+" stays a plus sign. formItem() is the variant that
    // reads "+" as a space.
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

// Reads the address's query by the rules of form encoding. The first pair with the name wins, and
// a missing name gives a null string.
QString FakeSpotifyWebApi::Request::formItem(const QString &key) const
{
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        if (QUrl::fromPercentEncoding(name.toUtf8()) != key)
            continue;
        // Takes all that follows the first "=", so a value may itself contain "=". The "+" signs
        // are replaced before the escapes are decoded, or an escaped plus would turn into a space:
        // "a+b%2Bc" becomes "a b+c".
        QByteArray value = pair.section(QLatin1Char('='), 1).toUtf8();
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value);
    }
    return QString();
}

// An empty or unreadable body gives a null value, the same as the literal null. Callers that care
// about the difference check for an empty body first, as player() does.
boost::json::value FakeSpotifyWebApi::Request::json() const
{
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(body.constData(), size_t(body.size())), error);
    return error ? boost::json::value() : value;
}

FakeSpotifyWebApi::FakeSpotifyWebApi(FakeSpotifyAccounts &accounts, QObject *parent)
    : QObject(parent)
    , m_accounts(accounts)
    , m_server(std::make_unique<QHttpServer>())
{
    // A QUrl argument matches the rest of the path, slashes included, so this one route takes all
    // paths. Receiving the responder, rather than returning a response, is what lets handle()
    // answer after it has returned.
    m_server->route(QStringLiteral("/<arg>"),
                    [this](const QUrl &, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                        handle(request, std::move(responder));
                    });
    m_listener = new QTcpServer(this);
    // Port 0 has the system pick a free one, so several fakes can run side by side; baseUrl()
    // reads the chosen port back. The socket must be listening before bind(), which does not
    // accept one that is not. Without a port the process ends here.
    if (!m_listener->listen(QHostAddress::LocalHost, 0))
        qFatal("FakeSpotifyWebApi could not listen on 127.0.0.1");
    m_server->bind(m_listener);
}

FakeSpotifyWebApi::~FakeSpotifyWebApi()
{
    // Held answers first: their connections belong to the server.
    m_held.clear();
    m_server.reset();
    m_listener = nullptr;
}

QUrl FakeSpotifyWebApi::baseUrl() const
{
    // There is no slash at the end; paths are appended with their own leading slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener->serverPort()));
}

SpotifySettings FakeSpotifyWebApi::settings() const
{
    // Starts from the accounts fake's settings, so sign-ins and refreshes still go there, and
    // replaces the API address alone.
    SpotifySettings settings = m_accounts.settings();
    settings.apiBase = baseUrl();
    return settings;
}

// Replaces the whole list with ids "pl0", "pl1" and so on. Positions marked with
// setItemsThatAreNoSongs() are stored by id and survive this, so they may be set before or after.
void FakeSpotifyWebApi::generatePlaylists(int count, int tracksEach)
{
    m_playlists.clear();
    for (int i = 0; i < count; ++i) {
        Playlist playlist;
        playlist.id = QStringLiteral("pl%1").arg(i);
        playlist.name = QStringLiteral("Playlist %1").arg(i);
        playlist.trackCount = tracksEach;
        m_playlists.append(playlist);
    }
}

// The albums exist just as numbers: a count of 3 makes "al0" to "al2" known, and read() answers
// 404 for "al3". The track count holds for all of them.
void FakeSpotifyWebApi::setSavedAlbumCount(int count, int tracksEach)
{
    m_savedAlbums = count;
    m_albumTracks = tracksEach;
}

// Built the same way as an item of the saved tracks page, so a test can compare with what that
// page delivers for the index.
QByteArray FakeSpotifyWebApi::savedItemJson(int index, bool local)
{
    return serialized(savedItem(index, local));
}

// The index decides id, name and form. Index 4 is "track4", "Song 4", found under "item" alone
// because 4 % 3 is 1. playingItem() rebuilds the same song from such an id, so the two must keep
// the same naming.
boost::json::object FakeSpotifyWebApi::savedItem(int index, bool local)
{
    if (local)
        return listingItem(index, localFileObject(QStringLiteral("Local file %1").arg(index), index), true);
    return listingItem(index, trackObject(QStringLiteral("track%1").arg(index), QStringLiteral("Song %1").arg(index), index, true));
}

void FakeSpotifyWebApi::setItemsThatAreNoSongs(const QString &id, const QSet<int> &episodes, const QSet<int> &localFiles)
{
    // Positions count from 0 in the playlist's listing, and a second call for an id replaces the
    // first. A position in both sets is listed as an episode, since playlistItemsPage() checks
    // those first.
    m_noSongs.insert(id, {episodes, localFiles});
}

// Besides lowering the limit for search and artists' albums to 10, this makes answer() and read()
// refuse the withdrawn endpoints with 403. The library listings keep their limit of 50. Switching
// it off sets the catalogue limit back to 50, whatever it was before.
void FakeSpotifyWebApi::setDevelopmentMode(bool on)
{
    m_developmentMode = on;
    m_maxCatalogueLimit = on ? 10 : MaxLimit;
}

// ---- the catalogue ----

void FakeSpotifyWebApi::setSearchResults(const QString &type, const QString &query, const boost::json::array &items)
{
    // The line break keeps type and query apart in the key. search() builds its key the same way
    // from the decoded query, so the match is exact, including case and spaces.
    m_searchResults.insert(type + QLatin1Char('\n') + query, items);
}

boost::json::object FakeSpotifyWebApi::catalogueTrack(const QString &id, const QString &name, const QStringList &artists)
{
    // Artist ids are derived from the names: "Harbour Radio" becomes "id-harbourradio". Names that
    // differ just in case or spaces therefore count as the same artist.
    boost::json::array artistList;
    for (const QString &artist : artists)
        artistList.push_back(artistReference(QStringLiteral("id-") + artist.toLower().remove(QLatin1Char(' ')), artist));
    boost::json::object album;
    album["album_type"] = "single";
    album["id"] = jsonString(QStringLiteral("album-") + id);
    album["images"] = images(QStringLiteral("album-") + id);
    album["name"] = jsonString(name);
    // A year without month and day, announced by the precision below; trackObject() gives full
    // dates, so both forms occur.
    album["release_date"] = "2021";
    album["release_date_precision"] = "year";
    album["type"] = "album";
    boost::json::object track;
    track["album"] = std::move(album);
    track["artists"] = std::move(artistList);
    track["duration_ms"] = 201000;
    track["explicit"] = false;
    track["id"] = jsonString(id);
    track["is_local"] = false;
    track["name"] = jsonString(name);
    track["preview_url"] = nullptr;
    track["type"] = "track";
    track["uri"] = jsonString(QStringLiteral("spotify:track:") + id);
    return track;
}

boost::json::object FakeSpotifyWebApi::catalogueArtist(const QString &id, const QString &name)
{
    // Since February 2026 without "followers", "genres" and "popularity".
    boost::json::object artist = artistReference(id, name);
    artist["images"] = images(id);
    return artist;
}

boost::json::object FakeSpotifyWebApi::catalogueAlbum(const QString &id, const QString &name)
{
    boost::json::object album;
    album["album_type"] = "album";
    album["id"] = jsonString(id);
    album["images"] = images(id);
    album["name"] = jsonString(name);
    album["release_date"] = "2021-09-10";
    album["release_date_precision"] = "day";
    album["total_tracks"] = 10;
    album["type"] = "album";
    return album;
}

// Has "show" where a song has "album" and "artists", so code reading a mixed listing has to look
// at "type" before it takes those keys. The show is the same one for all episodes.
boost::json::object FakeSpotifyWebApi::catalogueEpisode(const QString &id, const QString &name)
{
    boost::json::object show;
    show["id"] = "show1";
    show["images"] = images(QStringLiteral("show1"));
    show["name"] = "The Harbour Hour";
    show["publisher"] = "Harbour Radio";
    show["type"] = "show";
    show["uri"] = "spotify:show:show1";
    boost::json::object episode;
    episode["audio_preview_url"] = nullptr;
    episode["description"] = "A conversation about night ferries.";
    episode["duration_ms"] = 2712000;
    episode["explicit"] = false;
    episode["id"] = jsonString(id);
    episode["images"] = images(id);
    episode["is_externally_hosted"] = false;
    episode["name"] = jsonString(name);
    episode["release_date"] = "2025-11-04";
    episode["release_date_precision"] = "day";
    episode["show"] = std::move(show);
    episode["type"] = "episode";
    episode["uri"] = jsonString(QStringLiteral("spotify:episode:") + id);
    return episode;
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::search(const QUrlQuery &query, const Request &request) const
{
    // The limit is checked before the type, so a request with both wrong gets the message about
    // the limit.
    const std::optional<int> limit = pageLimit(query, m_maxCatalogueLimit, DefaultSearchLimit);
    if (!limit)
        return errorAnswer(400, QStringLiteral("Invalid limit"));
    // Exactly one type is accepted; a list such as "track,artist" is answered with 400. Type and
    // query are read as form items because a query may carry its spaces as "+".
    const QString type = request.formItem(QStringLiteral("type"));
    if (type != QLatin1String("track") && type != QLatin1String("artist"))
        return errorAnswer(400, QStringLiteral("Bad search type"));
    const QString key = type + QLatin1Char('\n') + request.formItem(QStringLiteral("q"));
    // A result set for this exact query wins even when it is an empty list, which is why
    // contains() is asked instead of looking at the items. Otherwise the type's general results
    // are used.
    boost::json::array items = m_searchResults.contains(key) ? m_searchResults.value(key) : m_anySearchResults.value(type);
    while (int(items.size()) > *limit)
        items.pop_back();
    boost::json::object answer;
    // The page sits under the plural of the type, "tracks" or "artists". There is no next address:
    // a search is a single page.
    answer[type.toStdString() + "s"] = pageObject(std::move(items), QString(), 0, *limit, 0);
    return jsonAnswer(serialized(answer));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::createdPlaylist(const Request &request)
{
    const boost::json::value body = request.json();
    // Null when the body is no JSON object. The playlist is created all the same, with an empty
    // name and description and not public.
    const boost::json::object *fields = body.if_object();
    boost::json::object owner;
    owner["id"] = "robinvale";
    owner["display_name"] = "Robin Vale";
    boost::json::object tracks;
    tracks["total"] = 0;
    boost::json::object playlist;
    playlist["collaborative"] = false;
    // Values are echoed as they were sent, whatever their JSON type. The stored playlist further
    // down takes name and description from here but accepts strings alone.
    playlist["description"] = fields && fields->contains("description") ? fields->at("description") : boost::json::value("");
    // The counter rises here, and the stored playlist reads it again below without raising it, so
    // both carry the same id. The first one is "created1".
    playlist["id"] = jsonString(QStringLiteral("created%1").arg(++m_created));
    playlist["images"] = boost::json::array();
    playlist["name"] = fields && fields->contains("name") ? fields->at("name") : boost::json::value("");
    playlist["owner"] = std::move(owner);
    playlist["public"] = fields && fields->contains("public") ? fields->at("public") : boost::json::value(false);
    playlist["tracks"] = std::move(tracks);
    // The new playlist leads the user's playlists from now on, as on the service.
    Playlist made;
    made.id = QStringLiteral("created%1").arg(m_created);
    made.name = QString::fromStdString(std::string(playlist["name"].is_string() ? playlist["name"].get_string() : ""));
    made.description = QString::fromStdString(
        std::string(playlist["description"].is_string() ? playlist["description"].get_string() : ""));
    // Putting it in front moves the other playlists one position on, which also changes the
    // details playlistsPage() derives from the position.
    m_playlists.prepend(made);
    return jsonAnswer(serialized(playlist), 201);
}

void FakeSpotifyWebApi::rememberDetails(const Request &request)
{
    // The leading slash makes the first segment empty: "/v1/playlists/pl0/items" splits into "",
    // "v1", "playlists", "pl0" and "items". That is five segments, with the id at 3.
    const QStringList segments = request.encodedPath.split(QLatin1Char('/'));
    const boost::json::value body = request.json();
    const boost::json::object *fields = body.if_object();
    // A body that is no JSON object changes nothing here, but answer() still replies with a new
    // snapshot.
    if (segments.size() < 4 || !fields)
        return;
    const QString id = QUrl::fromPercentEncoding(segments.at(3).toUtf8());
    // Songs added count from then on (the listing makes up the songs it lists).
    if (request.method == "POST" && segments.size() == 5 && segments.at(4) == QLatin1String("items")) {
        const boost::json::value *uris = fields->if_contains("uris");
        for (Playlist &playlist : m_playlists) {
            if (playlist.id != id || !uris || !uris->is_array())
                continue;
            for (const boost::json::value &uri : uris->get_array()) {
                if (!uri.is_string())
                    continue;
                // The list of added songs and the track count must grow together:
                // playlistItemsPage() subtracts one from the other to find where the added songs
                // begin. Entries that are no strings raise neither.
                m_added[id].append(QString::fromStdString(std::string(uri.get_string())));
                ++playlist.trackCount;
            }
        }
        return;
    }
    // What remains is a change of the playlist itself. Other methods and longer paths, such as
    // removing or reordering songs, leave the stored playlist as it was.
    if (request.method != "PUT" || segments.size() != 4)
        return;
    for (Playlist &playlist : m_playlists) {
        if (playlist.id != id)
            continue;
        // A partial update: a field that is absent or no string keeps its old value.
        if (const boost::json::value *name = fields->if_contains("name"); name && name->is_string())
            playlist.name = QString::fromStdString(std::string(name->get_string()));
        if (const boost::json::value *description = fields->if_contains("description"); description && description->is_string())
            playlist.description = QString::fromStdString(std::string(description->get_string()));
    }
}

// ---- failures and delays ----

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::unauthorized()
{
    // Just makes the answer; it takes effect once handed to failNext() or setWriteAnswer(). Its
    // message differs from the one answer() gives for a token it does not know.
    return errorAnswer(401, QStringLiteral("The access token expired"));
}

// Both forms have status 403; the "reason" key is what tells a missing subscription from a plain
// refusal.
FakeSpotifyWebApi::Answer FakeSpotifyWebApi::forbidden(bool premium)
{
    if (premium)
        return errorAnswer(403, QStringLiteral("Player command failed: Premium required"), "PREMIUM_REQUIRED");
    return errorAnswer(403, QStringLiteral("Forbidden."));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::notFound()
{
    return errorAnswer(404, QStringLiteral("Resource not found"));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::tooManyRequests(const std::optional<QByteArray> &retryAfter)
{
    Answer answer = errorAnswer(429, QStringLiteral("API rate limit exceeded"));
    // Without a value the header is left out altogether. The bytes are sent as given, so a test
    // can also send something that is no number.
    if (retryAfter)
        answer.headers.append({QByteArrayLiteral("Retry-After"), *retryAfter});
    return answer;
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::status(int status, const QByteArray &body)
{
    return jsonAnswer(body, status);
}

void FakeSpotifyWebApi::failNext(const QString &pathPrefix, const Answer &answer, int times)
{
    // Entries are tried in the order they were added and the first matching prefix answers. Two
    // entries for one prefix are thus used up one after the other. With a count of 0 or less an
    // entry never runs out.
    m_failures.append({pathPrefix, answer, times});
}

void FakeSpotifyWebApi::setDelay(const QString &pathPrefix, int ms)
{
    // Zero or less removes the delay, which works only with the same prefix text it was set with.
    if (ms > 0)
        m_delays.insert(pathPrefix, ms);
    else
        m_delays.remove(pathPrefix);
}

void FakeSpotifyWebApi::hold(const QString &pathPrefix)
{
    m_holds.insert(pathPrefix);
}

void FakeSpotifyWebApi::releaseHeld()
{
    // The prefixes are dropped first, so requests arriving from now on are answered at once.
    m_holds.clear();
    // The list is taken out of the member before anything is sent, so the loop walks its own copy
    // and the member is already empty. The answers are the ones worked out when the requests
    // arrived, not new ones.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &entry : held)
        send(*entry.responder, entry.answer);
}

void FakeSpotifyWebApi::setWriteAnswer(const QString &pathPrefix, const Answer &answer)
{
    // In front, because answer() takes the first prefix that matches: a later setting overrides an
    // earlier one. It stays in force and replaces the normal handling, so a covered write creates
    // or changes no playlist.
    m_writeAnswers.prepend({pathPrefix, answer});
}

QList<FakeSpotifyWebApi::Request> FakeSpotifyWebApi::requestsTo(const QString &path) const
{
    // Compares the decoded path without the query, and for equality, not as a prefix. The log also
    // holds requests that were refused, failed or are still held.
    QList<Request> matching;
    for (const Request &request : m_log) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeSpotifyWebApi::requestCount(const QString &path) const
{
    // An empty path counts all requests.
    return path.isEmpty() ? int(m_log.size()) : int(requestsTo(path).size());
}

// ---- serving ----

void FakeSpotifyWebApi::handle(const QHttpServerRequest &httpRequest, QHttpServerResponder &&responder)
{
    Request request;
    // A method not listed here becomes "OTHER". Since answer() tests for "GET" alone, such a
    // request is treated as a write.
    switch (httpRequest.method()) {
    case QHttpServerRequest::Method::Get: request.method = "GET"; break;
    case QHttpServerRequest::Method::Post: request.method = "POST"; break;
    case QHttpServerRequest::Method::Put: request.method = "PUT"; break;
    case QHttpServerRequest::Method::Delete: request.method = "DELETE"; break;
    default: request.method = "OTHER"; break;
    }
    // The path is kept in two forms: decoded for comparing with fixed paths and prefixes, encoded
    // for splitting into segments. Splitting the decoded one would cut an id that contains "/".
    request.path = httpRequest.url().path();
    request.encodedPath = httpRequest.url().path(QUrl::FullyEncoded);
    request.query = httpRequest.url().query(QUrl::FullyEncoded);
    // Names are stored in lower case, so lookups such as "authorization" work however the client
    // spells them.
    for (const auto &header : httpRequest.headers())
        request.headers.insert(header.first.toLower(), header.second);
    request.body = httpRequest.body();
    // Logged before it is answered, so requests refused for their token are counted too.
    m_log.append(request);

    // Worked out before holds and delays are looked at. State set after this point, such as a new
    // failure or a revoked token, does not alter a reply that is waiting.
    const Answer reply = answer(request);
    // Holds come before delays: a path covered by both waits for releaseHeld().
    for (const QString &prefix : std::as_const(m_holds)) {
        if (request.path.startsWith(prefix)) {
            // A responder can be moved but not copied, so it goes into a shared pointer, which the
            // list entry and the timer's lambda can carry.
            m_held.append({std::make_shared<QHttpServerResponder>(std::move(responder)), reply});
            return;
        }
    }
    for (auto delay = m_delays.cbegin(); delay != m_delays.cend(); ++delay) {
        if (request.path.startsWith(delay.key())) {
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            // The fake is the timer's context object, so the lambda does not run once the fake has
            // been destroyed.
            QTimer::singleShot(delay.value(), this, [held, reply] { send(*held, reply); });
            return;
        }
    }
    send(responder, reply);
}

void FakeSpotifyWebApi::send(QHttpServerResponder &responder, const Answer &answer)
{
    QHttpServerResponse response(answer.contentType, answer.body, QHttpServerResponse::StatusCode(answer.status));
    for (const auto &[name, value] : answer.headers)
        response.addHeader(name, value);
    // Writing consumes the responder, so each one may be passed to send() once.
    response.write(std::move(responder));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::answer(const Request &request)
{
    // The prefix "Bearer " has 7 characters, hence mid(7). The token must be one the accounts fake
    // currently accepts; after its revokeAccessTokens() earlier tokens get 401 here. This check
    // comes before the failures, so a refused token does not use one up.
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer ") || !m_accounts.isAccessToken(QString::fromUtf8(authorization.mid(7))))
        return errorAnswer(401, QStringLiteral("Invalid access token"));
    for (auto failure = m_failures.begin(); failure != m_failures.end(); ++failure) {
        if (!request.path.startsWith(failure->prefix))
            continue;
        // Copied first, because erasing the entry below ends the life of what the iterator points
        // to.
        const Answer answer = failure->answer;
        // An entry added with 2 answers twice: the count goes to 1, then to 0, and the entry is
        // removed. One that starts at 0 skips the countdown and stays.
        if (failure->times > 0 && --failure->times == 0)
            m_failures.erase(failure);
        return answer;
    }
    // The player is served before the write answers are looked at, so setWriteAnswer() has no
    // effect on its paths; failNext() does, being checked earlier.
    if (request.path == QLatin1String("/v1/me/player") || request.path.startsWith(QLatin1String("/v1/me/player/"))) {
        const Answer reply = player(request);
        if (reply.status >= 200 && reply.status <= 299 && m_playerListener) {
            // The listener runs on a later turn of the event loop, outside the handling of this
            // request, and is told of successful reads as well as commands. It is tested again
            // inside because it may have been cleared in between.
            QTimer::singleShot(0, this, [this, request] {
                if (m_playerListener)
                    m_playerListener(request);
            });
        }
        return reply;
    }
    if (request.method != "GET") {
        for (const auto &[prefix, answer] : std::as_const(m_writeAnswers)) {
            if (request.path.startsWith(prefix))
                return answer;
        }
        // Albums are saved and removed through "/v1/me/library" only.
        if (m_developmentMode && request.path == QLatin1String("/v1/me/albums"))
            return withdrawn();
        // Both addresses for creating a playlist lead to the same place: the signed-in user's own
        // and the one naming a user.
        if (request.method == "POST"
            && (request.path == QLatin1String("/v1/me/playlists")
                || (request.path.startsWith(QLatin1String("/v1/users/")) && request.path.endsWith(QLatin1String("/playlists")))))
            return createdPlaylist(request);
        if (request.path.contains(QLatin1String("/playlists/"))) {
            rememberDetails(request);
            // The number rises with each such write, even when rememberDetails() found nothing to
            // change, so no two answers carry the same snapshot.
            return jsonAnswer(QByteArrayLiteral("{\"snapshot_id\":\"snap") + QByteArray::number(++m_snapshots) + "\"}");
        }
        // Writes not treated above are accepted without any effect.
        return jsonAnswer(QByteArray(), 204);
    }
    return read(request);
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::read(const Request &request) const
{
    const QUrlQuery query(request.query);
    const QString &path = request.path;
    // Ids are taken from the encoded path, so an id holding "/" stays one segment.
    const QStringList segments = request.encodedPath.split(QLatin1Char('/'));
    // An index past the end gives an empty string, so comparisons simply fail. Each segment is
    // decoded on its own: in "/v1/playlists/a%2Fb/items" segment 3 is "a/b".
    const auto segment = [&segments](int index) {
        return index < segments.size() ? QUrl::fromPercentEncoding(segments.at(index).toUtf8()) : QString();
    };
    const auto invalidLimit = [] { return errorAnswer(400, QStringLiteral("Invalid limit")); };

    if (path == QLatin1String("/v1/me"))
        return jsonAnswer(m_accounts.profile());
    if (path == QLatin1String("/v1/search"))
        return search(query, request);
    if (segments.size() >= 4 && segment(2) == QLatin1String("artists")) {
        const QString id = segment(3);
        // An artist the test has not set up falls through to the 404 at the end of this block;
        // artists are not made up from the id as songs are.
        if (segments.size() == 4 && m_artists.contains(id))
            return jsonAnswer(serialized(m_artists.value(id)));
        if (segments.size() == 5 && segment(4) == QLatin1String("albums") && m_releases.contains(id)) {
            const std::optional<int> limit = pageLimit(query, m_maxCatalogueLimit);
            if (!limit)
                return invalidLimit();
            // The list goes out whole; the limit is checked and reported but does not shorten it.
            return jsonAnswer(serialized(pageObject(m_releases.value(id), QString(), 0, *limit, int(m_releases.value(id).size()))));
        }
        // Stands before the lookup, so in development mode the answer is 403 for unknown artists
        // too.
        if (segments.size() == 5 && segment(4) == QLatin1String("top-tracks") && m_developmentMode)
            return withdrawn();
        if (segments.size() == 5 && segment(4) == QLatin1String("top-tracks") && m_topTracks.contains(id)) {
            boost::json::object answer;
            answer["tracks"] = m_topTracks.value(id);
            return jsonAnswer(serialized(answer));
        }
        return notFound();
    }
    if (path == QLatin1String("/v1/me/tracks") || path == QLatin1String("/v1/me/playlists")
        || path == QLatin1String("/v1/me/albums")) {
        const std::optional<int> limit = pageLimit(query, MaxLimit);
        if (!limit)
            return invalidLimit();
        const int offset = pageOffset(query);
        if (path.endsWith(QLatin1String("tracks")))
            return savedTracksPage(offset, *limit);
        if (path.endsWith(QLatin1String("playlists")))
            return playlistsPage(offset, *limit);
        return savedAlbumsPage(offset, *limit);
    }
    // The older "/tracks" address is refused before the playlist is looked up, while "/items" goes
    // on to the block below, which serves both.
    if (segments.size() == 5 && segment(2) == QLatin1String("playlists") && segment(4) == QLatin1String("tracks")
        && m_developmentMode)
        return withdrawn();
    if (segments.size() == 5 && segment(2) == QLatin1String("playlists")
        && (segment(4) == QLatin1String("items") || segment(4) == QLatin1String("tracks"))) {
        const QString id = segment(3);
        const auto playlist = std::find_if(m_playlists.cbegin(), m_playlists.cend(),
                                           [&id](const Playlist &candidate) { return candidate.id == id; });
        if (playlist == m_playlists.cend())
            return notFound();
        // The smaller of the two counts, so the separate limit for playlist items can lower the
        // maximum but not raise it above 50.
        const std::optional<int> limit = pageLimit(query, std::min(MaxLimit, m_maxItemsLimit));
        if (!limit)
            return invalidLimit();
        return playlistItemsPage(*playlist, pageOffset(query), *limit);
    }
    if (segments.size() >= 4 && segment(2) == QLatin1String("albums")) {
        const QString id = segment(3);
        bool ok = false;
        // "al12" is album 12. Without the prefix ok keeps its initial false, so the one check
        // below covers a wrong prefix, a missing number and an album outside the saved ones.
        const int album = id.startsWith(QLatin1String("al")) ? id.mid(2).toInt(&ok) : -1;
        if (!ok || album < 0 || album >= m_savedAlbums)
            return notFound();
        if (segments.size() == 4)
            return jsonAnswer(albumJson(album, true));
        if (segments.size() == 5 && segment(4) == QLatin1String("tracks")) {
            const std::optional<int> limit = pageLimit(query, MaxLimit);
            if (!limit)
                return invalidLimit();
            return jsonAnswer(albumTracksPageJson(album, pageOffset(query), *limit));
        }
    }
    // Also reached for a known album when a fifth segment is not "tracks" or the path is longer.
    return notFound();
}

QString FakeSpotifyWebApi::nextAddress(const QString &path, int offset, int limit) const
{
    // A base set by the test replaces this server's address, so the next link can point to another
    // host. The path must be passed in already encoded.
    const QString base = m_nextBase.isEmpty() ? QString::fromLatin1(baseUrl().toEncoded()) : m_nextBase;
    // Joined, not arg()-ed: an encoded path holds "%2F" and the like.
    return base + path + QStringLiteral("?offset=") + QString::number(offset) + QStringLiteral("&limit=") + QString::number(limit);
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::savedTracksPage(int offset, int limit) const
{
    boost::json::array items;
    // When the offset lies past the end, this is the total: the loop does not run and no next
    // address is given. With 45 songs and a limit of 20, the page at offset 20 ends at 40 and
    // names offset 40 next.
    const int end = std::min(m_savedTracks, offset + limit);
    for (int i = offset; i < end; ++i)
        items.push_back(savedItem(i, m_localSaved.contains(i)));
    QString next = end < m_savedTracks ? nextAddress(QStringLiteral("/v1/me/tracks"), end, limit) : QString();
    // Replaces the link on all pages, the last one included, where it would otherwise be null. An
    // empty text gives null on all of them.
    if (m_savedNextOverride)
        next = *m_savedNextOverride;
    return jsonAnswer(serialized(pageObject(std::move(items), next, offset, limit, m_savedTracks)));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::playlistsPage(int offset, int limit) const
{
    boost::json::array items;
    const int total = int(m_playlists.size());
    const int end = std::min(total, offset + limit);
    for (int i = offset; i < end; ++i) {
        const Playlist &playlist = m_playlists.at(i);
        // An id may contain characters such as "/", so it is encoded before it goes into an
        // address; "id" and "uri" carry it as it is.
        const QString encodedId = QString::fromLatin1(QUrl::toPercentEncoding(playlist.id));
        boost::json::object owner;
        // A playlist without an owner name sends null, not an empty text.
        owner["display_name"] = playlist.ownerName.isEmpty() ? boost::json::value(nullptr) : boost::json::value(jsonString(playlist.ownerName));
        owner["id"] = jsonString(playlist.ownerId);
        owner["type"] = "user";
        owner["uri"] = jsonString(QStringLiteral("spotify:user:") + playlist.ownerId);
        boost::json::object count;
        count["href"] = jsonString(QString::fromLatin1(baseUrl().toEncoded()) + QStringLiteral("/v1/playlists/") + encodedId + QStringLiteral("/items"));
        count["total"] = playlist.trackCount;
        boost::json::object item;
        item["collaborative"] = playlist.collaborative;
        item["description"] = jsonString(playlist.description);
        item["id"] = jsonString(playlist.id);
        item["images"] = playlistImages(playlist.id, i, playlist.trackCount);
        // The count under "items", and on some answers still under the deprecated "tracks".
        item["items"] = count;
        item["name"] = jsonString(playlist.name);
        item["owner"] = std::move(owner);
        item["primary_color"] = nullptr;
        item["public"] = !playlist.collaborative;
        item["snapshot_id"] = "AAAAAbcdEfgh";
        // Positions 0, 2, 4 and so on have both keys, the others "items" alone. The count was
        // copied into "items" before, so it can be moved here.
        if (i % 2 == 0)
            item["tracks"] = std::move(count);
        item["type"] = "playlist";
        item["uri"] = jsonString(QStringLiteral("spotify:playlist:") + playlist.id);
        items.push_back(std::move(item));
    }
    const QString next = end < total ? nextAddress(QStringLiteral("/v1/me/playlists"), end, limit) : QString();
    return jsonAnswer(serialized(pageObject(std::move(items), next, offset, limit, total)));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::savedAlbumsPage(int offset, int limit) const
{
    boost::json::array items;
    const int end = std::min(m_savedAlbums, offset + limit);
    for (int i = offset; i < end; ++i) {
        const QByteArray album = albumJson(i, false);
        boost::json::object item;
        item["added_at"] = "2024-03-01T12:00:00Z";
        // albumJson() returns text, so it is parsed back to become a nested object; assigned
        // directly it would end up as a JSON string.
        item["album"] = boost::json::parse(boost::json::string_view(album.constData(), size_t(album.size())));
        items.push_back(std::move(item));
    }
    const QString next = end < m_savedAlbums ? nextAddress(QStringLiteral("/v1/me/albums"), end, limit) : QString();
    return jsonAnswer(serialized(pageObject(std::move(items), next, offset, limit, m_savedAlbums)));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::playlistItemsPage(const Playlist &playlist, int offset, int limit) const
{
    boost::json::array items;
    const int end = std::min(playlist.trackCount, offset + limit);
    // The remainder of the hash becomes part of the song ids, so the same position in two
    // playlists gives different ids unless those remainders are equal.
    const QString key = QString::number(qHash(playlist.id) % 100000);
    const auto [episodes, localFiles] = m_noSongs.value(playlist.id);
    // The songs added through the Web API come after the ones it was set up with.
    const QStringList added = m_added.value(playlist.id);
    // With 10 songs set up and 2 added the track count is 12 and this is 10: positions 0 to 9 are
    // generated, and 10 and 11 are the added songs 0 and 1.
    const int madeUp = playlist.trackCount - int(added.size());
    for (int i = offset; i < end; ++i) {
        const QString id = QStringLiteral("p%1x%2").arg(key).arg(i);
        // Tested before the episode and local file sets, so an added song is listed as a song even
        // at a position marked otherwise.
        if (i >= madeUp)
            items.push_back(listingItem(i, playingItem(added.at(i - madeUp))));
        else if (episodes.contains(i))
            items.push_back(listingItem(i, catalogueEpisode(id, QStringLiteral("%1 episode %2").arg(playlist.name).arg(i))));
        else if (localFiles.contains(i))
            items.push_back(listingItem(i, localFileObject(QStringLiteral("%1 local file %2").arg(playlist.name).arg(i), i), true));
        else
            items.push_back(listingItem(i, trackObject(id, QStringLiteral("%1 song %2").arg(playlist.name).arg(i), i, true)));
    }
    // The next address uses "/items" even when the page was asked for under "/tracks", so a client
    // following it moves to the newer address.
    const QString path = QStringLiteral("/v1/playlists/") + QString::fromLatin1(QUrl::toPercentEncoding(playlist.id)) + QStringLiteral("/items");
    const QString next = end < playlist.trackCount ? nextAddress(path, end, limit) : QString();
    return jsonAnswer(serialized(pageObject(std::move(items), next, offset, limit, playlist.trackCount)));
}

QByteArray FakeSpotifyWebApi::albumTracksPageJson(int album, int offset, int limit) const
{
    boost::json::array items;
    const int end = std::min(m_albumTracks, offset + limit);
    for (int i = offset; i < end; ++i)
        items.push_back(trackObject(QStringLiteral("al%1t%2").arg(album).arg(i), QStringLiteral("Album %1 track %2").arg(album).arg(i), i, false));
    const QString path = QStringLiteral("/v1/albums/al%1/tracks").arg(album);
    const QString next = end < m_albumTracks ? nextAddress(path, end, limit) : QString();
    return serialized(pageObject(std::move(items), next, offset, limit, m_albumTracks));
}

QByteArray FakeSpotifyWebApi::albumJson(int album, bool withTracks) const
{
    boost::json::object artist;
    artist["id"] = jsonString(QStringLiteral("albumartist%1").arg(album));
    artist["name"] = jsonString(QStringLiteral("Album Artist %1").arg(album));
    boost::json::object object;
    object["album_type"] = "album";
    object["artists"] = boost::json::array{std::move(artist)};
    object["id"] = jsonString(QStringLiteral("al%1").arg(album));
    object["images"] = images(QStringLiteral("al%1").arg(album));
    object["name"] = jsonString(QStringLiteral("Saved Album %1").arg(album));
    object["release_date"] = "2019-05-17";
    object["total_tracks"] = m_albumTracks;
    if (withTracks) {
        // Embeds the first page, at most 50 tracks. With 60 tracks its next address leads to
        // offset 50 of the album's own track listing, where the rest is found.
        const QByteArray tracks = albumTracksPageJson(album, 0, MaxLimit);
        object["tracks"] = boost::json::parse(boost::json::string_view(tracks.constData(), size_t(tracks.size())));
    }
    return serialized(object);
}

void FakeSpotifyWebApi::addDevice(const Device &device)
{
    // Keeps ids unique, which device() and the volume command count on. A device added again moves
    // to the end of the list.
    removeDevice(device.id);
    m_devices.append(device);
}

void FakeSpotifyWebApi::removeDevice(const QString &id)
{
    // The player state is left alone and may go on naming the removed device. Reading the player
    // then answers 204, and adding the device again brings the playback back.
    m_devices.removeIf([&id](const Device &device) { return device.id == id; });
}

// Gives a copy, so changing it does not change the account's device; the volume command walks the
// list itself for that reason.
std::optional<FakeSpotifyWebApi::Device> FakeSpotifyWebApi::device(const QString &id) const
{
    for (const Device &device : m_devices) {
        if (device.id == id)
            return device;
    }
    return std::nullopt;
}

void FakeSpotifyWebApi::setPlayerClock(Clock *clock)
{
    // Brings the progress up to date by the old clock before switching; after the switch the saved
    // time would be compared with a clock it was not taken from. With a null clock the progress
    // stands still.
    catchUpPlayer();
    m_playerClock = clock;
    m_stateTakenMs = clock ? clock->nowMs() : 0;
}

void FakeSpotifyWebApi::setPlayerState(const std::optional<PlayerState> &state)
{
    m_playerState = state;
    // The progress in the given state counts from this moment, so the time has to be taken
    // together with it.
    m_stateTakenMs = m_playerClock ? m_playerClock->nowMs() : 0;
}

// Computes the present state without storing it. A song saved at 30000 ms when the clock read 1000
// is at 35000 ms when it reads 6000. Paused playback and playback without a clock come back as
// they were saved.
std::optional<FakeSpotifyWebApi::PlayerState> FakeSpotifyWebApi::playerState() const
{
    std::optional<PlayerState> state = m_playerState;
    if (!state || !state->playing || !m_playerClock)
        return state;
    // A clock that was set back adds nothing, so progress never drops below the saved value here.
    state->progressMs += std::max<qint64>(0, m_playerClock->nowMs() - m_stateTakenMs);
    // A duration of 0 stands for an unknown length, and such a song never ends by itself.
    if (state->durationMs > 0 && state->progressMs >= state->durationMs) {
        // The last song of the play ended: the device stops at its start.
        state->progressMs = 0;
        state->playing = false;
    }
    return state;
}

void FakeSpotifyWebApi::catchUpPlayer()
{
    // State and time must be renewed together. If the progress were stored with the old time, the
    // next call would add the same stretch again.
    m_playerState = playerState();
    if (m_playerClock)
        m_stateTakenMs = m_playerClock->nowMs();
}

boost::json::object FakeSpotifyWebApi::deviceObject(const Device &device) const
{
    boost::json::object object;
    object["id"] = jsonString(device.id);
    // Active means that the player state names the device; it need not be playing.
    object["is_active"] = m_playerState && m_playerState->deviceId == device.id;
    object["is_private_session"] = false;
    object["is_restricted"] = device.restricted;
    object["name"] = jsonString(device.name);
    object["supports_volume"] = device.supportsVolume;
    object["type"] = jsonString(device.type);
    // Devices that cannot be controlled report no volume.
    if (device.supportsVolume)
        object["volume_percent"] = device.volumePercent;
    else
        object["volume_percent"] = nullptr;
    return object;
}

boost::json::object FakeSpotifyWebApi::playingItem(const QString &uri) const
{
    // Songs a test has set up come first, so the player shows the names and artists given there.
    // The loop below does the same for the general results, and after that the song is rebuilt
    // from its id.
    for (const boost::json::array &items : m_searchResults) {
        for (const boost::json::value &item : items) {
            const boost::json::value *itemUri = item.is_object() ? item.get_object().if_contains("uri") : nullptr;
            if (itemUri && itemUri->is_string() && QString::fromUtf8(itemUri->get_string().data(), qsizetype(itemUri->get_string().size())) == uri)
                return item.get_object();
        }
    }
    for (const boost::json::array &items : m_anySearchResults) {
        for (const boost::json::value &item : items) {
            const boost::json::value *itemUri = item.is_object() ? item.get_object().if_contains("uri") : nullptr;
            if (itemUri && itemUri->is_string() && QString::fromUtf8(itemUri->get_string().data(), qsizetype(itemUri->get_string().size())) == uri)
                return item.get_object();
        }
    }
    // All that follows the second colon: "spotify:track:al3t7" gives "al3t7".
    const QString id = uri.section(QLatin1Char(':'), 2);
    static const QRegularExpression albumTrack(QStringLiteral("^al(\\d+)t(\\d+)$"));
    if (const QRegularExpressionMatch match = albumTrack.match(id); match.hasMatch()) {
        // The track number is the seed, as in the album's listing, so artist and duration agree
        // with what was listed there.
        return trackObject(id, QStringLiteral("Album %1 track %2").arg(match.captured(1), match.captured(2)),
                           match.captured(2).toInt(), false);
    }
    if (id.startsWith(QLatin1String("track"))) {
        bool ok = false;
        // Skips the 5 letters of "track". "track12" becomes index 12 and is accepted just while at
        // least 13 songs are saved; otherwise the general form below is used.
        const int index = id.mid(5).toInt(&ok);
        if (ok && index >= 0 && index < m_savedTracks)
            return trackObject(id, QStringLiteral("Song %1").arg(index), index, true);
    }
    // The remainder keeps the seed between 0 and 999, and one id gives the same song for as long
    // as the test runs.
    return trackObject(id, QStringLiteral("Song %1").arg(id), int(qHash(id) % 1000), true);
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::player(const Request &request)
{
    // Has to come first: the answers and commands below read the stored state directly, and a
    // pause, for instance, must keep the progress reached by now and not the one at the last call.
    catchUpPlayer();
    const QString &path = request.path;
    if (request.method == "GET") {
        if (path == QLatin1String("/v1/me/player/devices")) {
            boost::json::array list;
            for (const Device &device : std::as_const(m_devices))
                list.push_back(deviceObject(device));
            boost::json::object answer;
            answer["devices"] = std::move(list);
            return jsonAnswer(serialized(answer));
        }
        if (path == QLatin1String("/v1/me/player")) {
            // Nothing plays anywhere, or it plays on a device that has left the account.
            const std::optional<Device> active = m_playerState ? device(m_playerState->deviceId) : std::nullopt;
            if (!active)
                return jsonAnswer(QByteArray(), 204);
            boost::json::object answer;
            answer["device"] = deviceObject(*active);
            answer["shuffle_state"] = false;
            answer["smart_shuffle"] = false;
            answer["repeat_state"] = "off";
            // Follows the test's clock when there is one, so it fits the progress, which is
            // computed from the same clock.
            answer["timestamp"] = m_playerClock ? m_playerClock->nowMs() : QDateTime::currentMSecsSinceEpoch();
            if (m_playerState->contextUri.isEmpty()) {
                answer["context"] = nullptr;
            } else {
                // "spotify:playlist:pl3" splits into the kind "playlist" and the id "pl3"; the
                // address below adds an "s" to the kind, giving "/v1/playlists/pl3".
                const QString kind = m_playerState->contextUri.section(QLatin1Char(':'), 1, 1);
                const QString id = m_playerState->contextUri.section(QLatin1Char(':'), 2);
                boost::json::object context;
                context["external_urls"] = boost::json::object{{"spotify", jsonString(QStringLiteral("https://open.spotify.com/%1/%2").arg(kind, id))}};
                context["href"] = jsonString(QString::fromLatin1(baseUrl().toEncoded()) + QStringLiteral("/v1/%1s/%2").arg(kind, id));
                context["type"] = jsonString(kind);
                context["uri"] = jsonString(m_playerState->contextUri);
                answer["context"] = std::move(context);
            }
            answer["progress_ms"] = m_playerState->progressMs;
            answer["is_playing"] = m_playerState->playing;
            if (m_playerState->uri.isEmpty()) {
                answer["item"] = nullptr;
            } else {
                boost::json::object item = playingItem(m_playerState->uri);
                // The state's duration overrides the generated one, because playerState() decides
                // by it when the song ends.
                item["duration_ms"] = m_playerState->durationMs;
                answer["item"] = std::move(item);
            }
            answer["currently_playing_type"] = m_playerState->uri.isEmpty() ? "unknown" : "track";
            // What the device cannot do right now, as the service lists it.
            boost::json::object disallows;
            // Agrees with playerCommand(), which refuses to pause when nothing plays. A play
            // command is accepted there even during playback.
            if (m_playerState->playing)
                disallows["resuming"] = true;
            else
                disallows["pausing"] = true;
            disallows["skipping_prev"] = true;
            answer["actions"] = boost::json::object{{"disallows", std::move(disallows)}};
            return jsonAnswer(serialized(answer));
        }
        return notFound();
    }
    if (request.method != "PUT")
        return errorAnswer(405, QStringLiteral("Method not allowed"));

    boost::json::value body;
    // An empty body is allowed and means a command without details. Once there are bytes, a null
    // result counts as malformed, and that includes the literal null.
    if (!request.body.isEmpty()) {
        body = request.json();
        if (body.is_null())
            return errorAnswer(400, QStringLiteral("Malformed json"));
    }
    return playerCommand(request, body);
}

// Works on a copy of the state and stores it after the checks have passed, so a refused command
// leaves the player unchanged. Relies on player() having brought the progress up to date.
FakeSpotifyWebApi::Answer FakeSpotifyWebApi::playerCommand(const Request &request, const boost::json::value &body)
{
    const QUrlQuery query(request.query);
    const QString &path = request.path;
    const auto deviceNotFound = [] { return errorAnswer(404, QStringLiteral("Device not found")); };
    const auto restricted = [] { return errorAnswer(403, QStringLiteral("Player command failed: Restriction violated"), "UNKNOWN"); };

    if (path == QLatin1String("/v1/me/player")) {
        const boost::json::value *ids = body.is_object() ? body.get_object().if_contains("device_ids") : nullptr;
        // Exactly one device is accepted; an empty list, several ids or an id that is no string is
        // answered with 400.
        if (!ids || !ids->is_array() || ids->get_array().size() != 1 || !ids->get_array().at(0).is_string())
            return errorAnswer(400, QStringLiteral("Invalid device_ids"));
        const QString id = QString::fromStdString(std::string(ids->get_array().at(0).get_string()));
        const std::optional<Device> target = device(id);
        if (!target)
            return deviceNotFound();
        if (target->restricted)
            return restricted();
        // "play": true starts it on the new device; false or none keeps the state it had.
        PlayerState state = m_playerState.value_or(PlayerState());
        state.deviceId = id;
        const boost::json::value *play = body.get_object().if_contains("play");
        if (play && play->is_bool() && play->get_bool())
            state.playing = true;
        // Song and progress move along with the playback, since just the device and possibly the
        // playing flag were changed. If there was no state before, one without a song is created.
        m_playerState = state;
        return jsonAnswer(QByteArray(), 204);
    }

    // Without a device_id the command goes to the active device.
    QString id = query.queryItemValue(QStringLiteral("device_id"), QUrl::FullyDecoded);
    if (id.isEmpty()) {
        // The active device must still be on the account; a state naming a removed one counts as
        // no active device.
        if (!m_playerState || !device(m_playerState->deviceId))
            return errorAnswer(404, QStringLiteral("Player command failed: No active device found"), "NO_ACTIVE_DEVICE");
        id = m_playerState->deviceId;
    }
    const std::optional<Device> target = device(id);
    if (!target)
        return deviceNotFound();
    if (target->restricted)
        return restricted();
    PlayerState state = m_playerState.value_or(PlayerState());
    // False also when there is no state at all. Pause and seek need it to be true, since they can
    // act just where something is loaded, while play may move the playback.
    const bool sameDevice = m_playerState && m_playerState->deviceId == id;
    if (path == QLatin1String("/v1/me/player/play")) {
        // A resume that names another device moves what plays there.
        state.deviceId = id;
        // Without an object body this is a plain resume: song, context and progress stay as they
        // are.
        if (body.is_object()) {
            const boost::json::object &play = body.get_object();
            const boost::json::value *uris = play.if_contains("uris");
            const boost::json::value *context = play.if_contains("context_uri");
            const boost::json::value *offset = play.if_contains("offset");
            const boost::json::object *offsetObject = offset ? offset->if_object() : nullptr;
            if (uris && (!uris->is_array() || uris->get_array().empty()))
                return errorAnswer(400, QStringLiteral("Invalid uris"));
            if (uris) {
                const boost::json::array &list = uris->get_array();
                // The position in "offset" chooses the song from "uris", the first by default.
                // With three songs, position 2 starts the last one and position 3 is answered with
                // 400.
                std::size_t at = 0;
                if (const boost::json::value *position = offsetObject ? offsetObject->if_contains("position") : nullptr;
                    position && position->is_int64() && position->get_int64() >= 0)
                    at = std::size_t(position->get_int64());
                if (at >= list.size() || !list.at(at).is_string())
                    return errorAnswer(400, QStringLiteral("Invalid uris"));
                // The chosen song alone is kept, not the rest of the list, so when it ends
                // playback stops.
                state.uri = QString::fromStdString(std::string(list.at(at).get_string()));
                state.contextUri.clear();
                // The duration comes from the same builder the player's answers use, and it is
                // what lets playerState() notice the end of the song.
                const boost::json::object item = playingItem(state.uri);
                if (const boost::json::value *duration = item.if_contains("duration_ms"); duration && duration->is_int64())
                    state.durationMs = duration->get_int64();
            } else if (context && context->is_string()) {
                state.contextUri = QString::fromStdString(std::string(context->get_string()));
                const boost::json::value *uri = offsetObject ? offsetObject->if_contains("uri") : nullptr;
                // The song of a context is known just when the request names it in "offset";
                // otherwise it is empty and the player reports a null item with the context.
                state.uri = uri && uri->is_string() ? QString::fromStdString(std::string(uri->get_string())) : QString();
            }
            const boost::json::value *position = play.if_contains("position_ms");
            if (position && (!position->is_int64() || position->get_int64() < 0))
                return errorAnswer(400, QStringLiteral("Invalid position_ms"));
            // A new song or context starts at the given position or at 0. A resume keeps its
            // progress unless a position is given.
            if (uris || context)
                state.progressMs = position ? position->get_int64() : 0;
            else if (position)
                state.progressMs = position->get_int64();
        }
        // A resume with nothing loaded is refused, even though the device itself was found.
        if (state.uri.isEmpty() && state.contextUri.isEmpty())
            return errorAnswer(404, QStringLiteral("Player command failed: No active device found"), "NO_ACTIVE_DEVICE");
        state.playing = true;
    } else if (path == QLatin1String("/v1/me/player/pause")) {
        if (!sameDevice)
            return errorAnswer(404, QStringLiteral("Player command failed: No active device found"), "NO_ACTIVE_DEVICE");
        if (!state.playing)
            return restricted(); // already paused
        state.playing = false;
    } else if (path == QLatin1String("/v1/me/player/seek")) {
        bool ok = false;
        const qint64 position = query.queryItemValue(QStringLiteral("position_ms")).toLongLong(&ok);
        // The value is checked before the device, so a bad position gets 400 whichever device is
        // named.
        if (!ok || position < 0)
            return errorAnswer(400, QStringLiteral("Invalid position_ms"));
        if (!sameDevice)
            return errorAnswer(404, QStringLiteral("Player command failed: No active device found"), "NO_ACTIVE_DEVICE");
        state.progressMs = position;
        // With a duration of 200000, a seek to 200000 or beyond leaves the song stopped at 0, the
        // same result as playing it to its end. An unknown duration accepts any position.
        if (state.durationMs > 0 && position >= state.durationMs) {
            // Past the end: the song is over.
            state.progressMs = 0;
            state.playing = false;
        }
    } else if (path == QLatin1String("/v1/me/player/volume")) {
        bool ok = false;
        const int volume = query.queryItemValue(QStringLiteral("volume_percent")).toInt(&ok);
        if (!ok || volume < 0 || volume > 100)
            return errorAnswer(400, QStringLiteral("Invalid volume_percent"));
        if (!target->supportsVolume)
            return errorAnswer(403, QStringLiteral("Player command failed: Cannot control device volume"), "VOLUME_CONTROL_DISALLOW");
        // Changed in the list, because target is a copy. The volume belongs to the device and not
        // to the playback, so this works on a device where nothing plays and returns without
        // touching the player state.
        for (Device &device : m_devices) {
            if (device.id == id)
                device.volumePercent = volume;
        }
        return jsonAnswer(QByteArray(), 204);
    } else {
        return notFound();
    }
    // The time needs no renewing here: player() took it just before, so the progress stored now
    // counts from this request.
    m_playerState = state;
    return jsonAnswer(QByteArray(), 204);
}
