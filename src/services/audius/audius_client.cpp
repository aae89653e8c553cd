/*
 * Asks the Audius API for tracks, artists and collections and turns the JSON answers into the
 * app's own records. A request method builds its URL through buildAudiusUrl, awaits getJson,
 * mostly by way of fetchDataList, and hands each object to a parse method. Ids from outside go
 * through pathSegment or isPathId before they become part of a path. Entries that are not objects
 * are skipped, while an answer of the wrong overall shape throws HttpError; only the collection
 * lists swallow failures, so that one kind can show without the other.
 */
#include "services/audius/audius_client.h"

#include "core/net/endpoints.h"
#include "core/net/reply_json.h"
#include "core/net/query_builder.h"
#include "core/time/release_date.h"

#include <QSet>

#include <boost/json/array.hpp>

namespace {

const QString AppName = QStringLiteral("tallowen");

// The phase limits are the same for every request; the callers differ in the overall limit they
// pass.
HttpRequestOptions audiusOptions(qint64 totalTimeoutMs)
{
    HttpRequestOptions options;
    options.connectTimeoutMs = 15000;
    // The overall 25 s of getJson is the limit that counts; the phases may use all of it.
    options.responseTimeoutMs = 25000;
    options.bodyTimeoutMs = 25000;
    options.totalTimeoutMs = totalTimeoutMs;
    options.maxBodyBytes = 4 * 1024 * 1024;
    return options;
}

QString trimmedText(const boost::json::object &object, std::string_view key, const QString &fallback)
{
    return ReplyJson::text(object, key, fallback).trimmed();
}

// The first of `keys` that holds a text, else empty.
QString firstText(const boost::json::object &object, std::initializer_list<std::string_view> keys)
{
    // Order is preference: with {"1000x1000", "480x480"} the smaller picture is used only when the
    // larger has no text.
    for (const std::string_view key : keys) {
        if (const auto text = ReplyJson::text(object, key))
            return *text;
    }
    return QString();
}

// "release_date" when it reads as a date, else "created_at": older uploads carry a script's date
// text there ("Mon Sep 23 2019 12:35:10 GMT-0700"), and their upload time is the closest date.
QString releaseDateText(const boost::json::object &object)
{
    const std::optional<QString> released = ReplyJson::text(object, "release_date");
    if (released && parseReleaseDate(*released))
        return *released;
    // Without "created_at" an unreadable release text is still returned as it stands, and the
    // result is empty only when neither holds a text.
    return ReplyJson::text(object, "created_at").value_or(released.value_or(QString()));
}

// "track_count", else the number of entries in "playlist_contents": the documented playlist
// object lists its tracks without counting them.
qint64 collectionTrackCount(const boost::json::object &object)
{
    // A numeric "track_count" decides even when it cannot be read as an integer, which gives 0.
    // Without one, a "playlist_contents" of 12 entries gives 12. The result matters beyond
    // display, since fetchAudiusUserCollections drops collections with 0 tracks.
    if (const boost::json::value *count = object.if_contains("track_count"); count && count->is_number())
        return ReplyJson::integer(*count).value_or(0);
    const boost::json::value *contents = object.if_contains("playlist_contents");
    return contents && contents->is_array() ? qint64(contents->get_array().size()) : 0;
}

} // namespace

AudiusClient::AudiusClient(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_base(Endpoints::audius())
    , m_http(messages(), clock)
{
}

AudiusClient::~AudiusClient() = default;

HttpMessages AudiusClient::messages()
{
    // The sentences are matched to the fields of HttpMessages by position, so their order must
    // follow that type.
    return {
        QStringLiteral("Couldn’t reach Audius. Check your connection and try again."),
        QStringLiteral("Audius is taking too long to answer. Try again."),
        QStringLiteral("Audius couldn’t answer right now. Try again later."),
        QStringLiteral("Audius sent an answer Tallowen can’t read. Try again later."),
    };
}

QCoro::Task<boost::json::value> AudiusClient::fetchJson(QUrl url)
{
    // The same request as getJson, but with 0 in place of GetJsonTimeoutMs as the overall limit.
    co_return co_await m_http.getJson(url, audiusOptions(0));
}

QCoro::Task<boost::json::value> AudiusClient::getJson(QUrl url)
{
    co_return co_await m_http.getJson(url, audiusOptions(GetJsonTimeoutMs));
}

QUrl AudiusClient::buildAudiusUrl(const QString &encodedPath, const Parameters &parameters) const
{
    // `encodedPath` must arrive with its ids already escaped; parameters are given plain and added
    // after app_name in the order of the list.
    QueryBuilder query;
    query.add(QStringLiteral("app_name"), AppName);
    for (const auto &[key, value] : parameters)
        query.add(key, value);
    return query.applyTo(QueryBuilder::join(m_base, encodedPath.toUtf8()));
}

QUrl AudiusClient::audiusStreamUrl(const QString &trackId) const
{
    // A bad id gives an empty URL here, where pathSegment throws, so callers have to check the
    // result before using it.
    if (!isPathId(trackId))
        return QUrl();
    // arg() does not scan the inserted text again, so an escape such as %20 within the id stays as
    // it is.
    return buildAudiusUrl(QStringLiteral("/tracks/%1/stream").arg(QString::fromLatin1(QueryBuilder::encodePathSegment(trackId))),
                          {{QStringLiteral("skip_play_count"), QStringLiteral("true")}});
}

bool AudiusClient::isPathId(const QString &id)
{
    // "." and ".." would be resolved as path steps by any URL parser, escaped or not.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

QString AudiusClient::pathSegment(const QString &id) const
{
    // Refused before a request is made: an empty id or a dot step would turn the path into that of
    // another resource. In the coroutines below the exception reaches whoever awaits the task.
    if (!isPathId(id))
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Not an Audius id"), messages().status, m_base);
    return QString::fromLatin1(QueryBuilder::encodePathSegment(id));
}

QString AudiusClient::userPath(const QString &userId, const QString &tail) const
{
    // `tail` is appended unescaped, so it must be a fixed path piece with its leading slash, or
    // empty for the user itself.
    return QStringLiteral("/users/") + pathSegment(userId) + tail;
}

QCoro::Task<QList<Track>> AudiusClient::searchAudiusTracks(QString query, int limit)
{
    // Parameters are built outside the await: g++ 12 mishandles braced lists inside co_await.
    Parameters parameters;
    parameters.append({QStringLiteral("query"), query});
    parameters.append({QStringLiteral("limit"), QString::number(limit)});
    co_return co_await fetchAudiusTrackList(QStringLiteral("/tracks/search"), parameters);
}

QCoro::Task<QList<Track>> AudiusClient::fetchAudiusTrending(int limit, QString time, QString genre, int offset)
{
    Parameters parameters;
    parameters.append({QStringLiteral("limit"), QString::number(limit)});
    // The time is sent even when empty; genre and offset are left out when they would not narrow
    // anything, so offset 0 gives the plain first page.
    parameters.append({QStringLiteral("time"), time});
    if (!genre.isEmpty())
        parameters.append({QStringLiteral("genre"), genre});
    if (offset > 0)
        parameters.append({QStringLiteral("offset"), QString::number(offset)});
    co_return co_await fetchAudiusTrackList(QStringLiteral("/tracks/trending"), parameters);
}

QCoro::Task<QList<Track>> AudiusClient::fetchAudiusUserTracks(QString userId, int limit)
{
    Parameters parameters;
    parameters.append({QStringLiteral("sort"), QStringLiteral("plays")});
    parameters.append({QStringLiteral("limit"), QString::number(limit)});
    co_return co_await fetchAudiusTrackList(userPath(userId, QStringLiteral("/tracks")), parameters);
}

QCoro::Task<QList<Track>> AudiusClient::fetchAudiusPlaylistTracks(QString playlistId)
{
    // No limit is sent, so the length of the list is up to the service.
    co_return co_await fetchAudiusTrackList(
        QStringLiteral("/playlists/%1/tracks").arg(pathSegment(playlistId)));
}

QCoro::Task<QList<Track>> AudiusClient::fetchAudiusTrackList(QString encodedPath, Parameters parameters)
{
    // The shared way of the search, trending, user and playlist lists. The array is kept in a
    // local because the loop only refers to its elements.
    const boost::json::array data = co_await fetchDataList(buildAudiusUrl(encodedPath, parameters));
    QList<Track> tracks;
    tracks.reserve(qsizetype(data.size()));
    for (const boost::json::value &element : data) {
        if (!element.is_object())
            continue;
        Track track = parseAudiusTrack(element.get_object());
        // Without an id a song could not be streamed, as audiusStreamUrl needs one. Of three
        // entries, a song with an id, a null and an object without an id, one track remains.
        if (!track.id.isEmpty())
            tracks.append(std::move(track));
    }
    co_return tracks;
}

QCoro::Task<Artist> AudiusClient::fetchAudiusArtist(QString userId)
{
    const QUrl url = buildAudiusUrl(userPath(userId));
    const boost::json::value answer = co_await getJson(url);
    // `data` points into `answer`, which therefore has to live until the artist is parsed.
    const boost::json::value *data = answer.is_object() ? answer.get_object().if_contains("data") : nullptr;
    // Unlike a list, a single user has no sensible empty result, so a missing "data" is an error
    // here and not an empty artist.
    if (!data || !data->is_object())
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Audius user answer has no user"), messages().badBody, url);
    co_return parseAudiusArtist(data->get_object());
}

QCoro::Task<QList<Collection>> AudiusClient::fetchAudiusUserCollections(QString userId)
{
    // One after the other, albums first: the first occurrence of an id wins.
    const QList<Collection> albums = co_await fetchAudiusCollectionsOfKind(userId, QStringLiteral("albums"));
    const QList<Collection> playlists = co_await fetchAudiusCollectionsOfKind(userId, QStringLiteral("playlists"));
    QList<Collection> kept;
    QSet<QString> seen;
    // Albums [a with 10 tracks, b with 0] and playlists [a with 10, b with 4] give a from the
    // albums and b from the playlists: an id is marked as seen only when its collection is kept,
    // so an empty album does not hide a filled playlist.
    for (const QList<Collection> *list : {&albums, &playlists}) {
        for (const Collection &collection : *list) {
            if (collection.id.isEmpty() || collection.trackCount <= 0 || seen.contains(collection.id))
                continue;
            seen.insert(collection.id);
            kept.append(collection);
        }
    }
    co_return kept;
}

QCoro::Task<QList<Collection>> AudiusClient::fetchAudiusCollectionsOfKind(QString userId, QString kind)
{
    QList<Collection> collections;
    try {
        // The path is built inside the try as well, so an exception from it is handled like one
        // from the request.
        const QUrl url = buildAudiusUrl(userPath(userId, QLatin1Char('/') + kind), {{QStringLiteral("limit"), QStringLiteral("20")}});
        const boost::json::array data = co_await fetchDataList(url);
        for (const boost::json::value &element : data) {
            if (element.is_object())
                collections.append(parseAudiusCollection(element.get_object()));
        }
    } catch (const std::exception &) {
        // A missing kind must not hide the other: the artist page shows what it can.
        collections.clear();
    }
    co_return collections;
}

QCoro::Task<QList<AudiusRelatedUser>> AudiusClient::fetchAudiusRelatedUsers(QString userId)
{
    // Asks the same address as fetchAudiusRelatedArtists, but for 6 users instead of 12 and
    // keeping just id and name, without falling back to the handle.
    const QUrl url = buildAudiusUrl(userPath(userId, QStringLiteral("/related")), {{QStringLiteral("limit"), QStringLiteral("6")}});
    const boost::json::array data = co_await fetchDataList(url);
    QList<AudiusRelatedUser> users;
    for (const boost::json::value &element : data) {
        if (!element.is_object() || !ReplyJson::has(element.get_object(), "id"))
            continue;
        const boost::json::object &user = element.get_object();
        users.append({ReplyJson::text(user, "id", QString()), ReplyJson::text(user, "name", QString())});
    }
    co_return users;
}

QCoro::Task<QList<SimilarArtist>> AudiusClient::fetchAudiusRelatedArtists(QString userId)
{
    const QUrl url = buildAudiusUrl(userPath(userId, QStringLiteral("/related")), {{QStringLiteral("limit"), QStringLiteral("12")}});
    const boost::json::array data = co_await fetchDataList(url);
    QList<SimilarArtist> artists;
    for (const boost::json::value &element : data) {
        if (!element.is_object() || !ReplyJson::has(element.get_object(), "id"))
            continue;
        const boost::json::object &user = element.get_object();
        SimilarArtist artist;
        // The handle steps in for a missing name; if both are missing the name stays empty and the
        // artist is still listed.
        artist.name = firstText(user, {"name", "handle"}).trimmed();
        artist.picture = ReplyJson::text(ReplyJson::object(user, "profile_picture"), "480x480", QString());
        artist.id = ReplyJson::text(user, "id", QString());
        artist.source = QStringLiteral("audius");
        artists.append(artist);
    }
    co_return artists;
}

QCoro::Task<QList<AudiusDatedTrack>> AudiusClient::fetchAudiusArtistTracks(QString userId)
{
    // Sorted by date, while fetchAudiusUserTracks sorts by plays, so these are 10 songs chosen by
    // when they came out and not by success.
    const QUrl url = buildAudiusUrl(userPath(userId, QStringLiteral("/tracks")),
                                    {{QStringLiteral("sort"), QStringLiteral("date")}, {QStringLiteral("limit"), QStringLiteral("10")}});
    const boost::json::array data = co_await fetchDataList(url);
    QList<AudiusDatedTrack> tracks;
    for (const boost::json::value &element : data) {
        if (!element.is_object() || !ReplyJson::has(element.get_object(), "id"))
            continue;
        const boost::json::object &track = element.get_object();
        // The date travels beside the track because parseAudiusTrack does not read it.
        tracks.append({parseAudiusTrack(track), releaseDateText(track)});
    }
    co_return tracks;
}

QCoro::Task<boost::json::array> AudiusClient::fetchDataList(QUrl url)
{
    const boost::json::value answer = co_await getJson(url);
    // Two kinds of odd answer are told apart: no object, or "data" missing or null, means nothing
    // was found and gives an empty list; "data" of another type, such as an object, means the
    // answer cannot be understood and throws.
    if (!answer.is_object())
        co_return boost::json::array();
    const boost::json::value *data = answer.get_object().if_contains("data");
    if (!data || data->is_null())
        co_return boost::json::array();
    if (!data->is_array())
        throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Audius list answer holds no list"), messages().badBody, url);
    // Copied out, since `data` points into `answer`, which ends with this coroutine.
    co_return data->get_array();
}

Track AudiusClient::parseAudiusTrack(const boost::json::object &object)
{
    const boost::json::object &artwork = ReplyJson::object(object, "artwork");
    const boost::json::object &user = ReplyJson::object(object, "user");
    Track track;
    track.id = ReplyJson::text(object, "id", QString());
    track.title = trimmedText(object, "title", QStringLiteral("Untitled"));
    // Name, then handle, then a fixed text; the trimming comes last and covers whichever was
    // chosen.
    track.artist = ReplyJson::text(user, "name").value_or(ReplyJson::text(user, "handle", QStringLiteral("Audius artist"))).trimmed();
    track.artistId = ReplyJson::text(user, "id", QString());
    track.artwork = firstText(artwork, {"480x480", "150x150"});
    // The two sizes overlap at 480x480: with only that one both fields hold the same picture, and
    // with only 150x150 the large one stays empty.
    track.artworkLarge = firstText(artwork, {"1000x1000", "480x480"});
    track.duration = ReplyJson::integer(object, "duration");
    track.plays = ReplyJson::integer(object, "play_count");
    track.genre = ReplyJson::text(object, "genre", QString());
    track.source = QStringLiteral("audius");
    return track;
}

Collection AudiusClient::parseAudiusCollection(const boost::json::object &object)
{
    const boost::json::object &artwork = ReplyJson::object(object, "artwork");
    const boost::json::object &user = ReplyJson::object(object, "user");
    Collection collection;
    collection.id = ReplyJson::text(object, "id", QString());
    collection.name = trimmedText(object, "playlist_name", QStringLiteral("Untitled"));
    // Has no fixed text as a last resort, unlike a track's artist, so it is empty when the user
    // has neither name nor handle.
    collection.artist = firstText(user, {"name", "handle"}).trimmed();
    collection.artistId = ReplyJson::text(user, "id", QString());
    collection.artwork = firstText(artwork, {"480x480", "150x150"});
    collection.artworkLarge = firstText(artwork, {"1000x1000", "480x480"});
    // Callers filter on this value, so it comes from the helper that can also count the listed
    // entries.
    collection.trackCount = collectionTrackCount(object);
    collection.isAlbum = ReplyJson::isTrue(object, "is_album");
    collection.description = trimmedText(object, "description", QString());
    collection.date = releaseDateText(object);
    collection.source = QStringLiteral("audius");
    return collection;
}

Artist AudiusClient::parseAudiusArtist(const boost::json::object &object)
{
    const boost::json::object &picture = ReplyJson::object(object, "profile_picture");
    const boost::json::object &cover = ReplyJson::object(object, "cover_photo");
    Artist artist;
    artist.id = ReplyJson::text(object, "id", QString());
    artist.name = ReplyJson::text(object, "name").value_or(ReplyJson::text(object, "handle", QStringLiteral("Artist"))).trimmed();
    artist.picture = firstText(picture, {"480x480", "150x150"});
    artist.pictureLarge = firstText(picture, {"1000x1000", "480x480"});
    // Cover photos come under their own size keys, named by width alone, so the picture keys above
    // would find nothing here.
    artist.cover = firstText(cover, {"2000x", "640x"});
    artist.followers = ReplyJson::integer(object, "follower_count");
    artist.trackCount = ReplyJson::integer(object, "track_count");
    artist.location = trimmedText(object, "location", QString());
    artist.bio = trimmedText(object, "bio", QString());
    artist.verified = ReplyJson::isTrue(object, "is_verified");
    artist.source = QStringLiteral("audius");
    return artist;
}
