#include "support/fakes/spotify/fake_spotify_web_api.h"

#include "support/fakes/spotify/fake_spotify_accounts.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

constexpr int DefaultLimit = 20;
constexpr int MaxLimit = 50;

boost::json::string jsonString(const QString &text)
{
    return boost::json::string(text.toStdString());
}

QByteArray serialized(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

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

boost::json::object trackObject(const QString &id, const QString &name, int seed, bool withAlbum)
{
    boost::json::object artist;
    artist["id"] = jsonString(QStringLiteral("artist%1").arg(seed % 97));
    artist["name"] = jsonString(QStringLiteral("Artist %1").arg(seed % 97));
    boost::json::object track;
    if (withAlbum) {
        boost::json::object album;
        album["id"] = jsonString(QStringLiteral("album%1").arg(seed % 211));
        album["name"] = jsonString(QStringLiteral("Album %1").arg(seed % 211));
        album["images"] = images(QStringLiteral("album%1").arg(seed % 211));
        track["album"] = std::move(album);
    }
    track["artists"] = boost::json::array{std::move(artist)};
    track["duration_ms"] = 150000 + (seed * 7919) % 120000;
    track["id"] = jsonString(id);
    track["is_local"] = false;
    track["name"] = jsonString(name);
    track["uri"] = jsonString(QStringLiteral("spotify:track:") + id);
    return track;
}

FakeSpotifyWebApi::Answer jsonAnswer(const QByteArray &body, int status = 200)
{
    FakeSpotifyWebApi::Answer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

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

std::optional<int> pageLimit(const QUrlQuery &query, int max)
{
    if (!query.hasQueryItem(QStringLiteral("limit")))
        return DefaultLimit;
    bool ok = false;
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit < 1 || limit > max)
        return std::nullopt;
    return limit;
}

int pageOffset(const QUrlQuery &query)
{
    return std::max(0, query.queryItemValue(QStringLiteral("offset")).toInt());
}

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
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

FakeSpotifyWebApi::FakeSpotifyWebApi(FakeSpotifyAccounts &accounts, QObject *parent)
    : QObject(parent)
    , m_accounts(accounts)
    , m_server(std::make_unique<QHttpServer>())
{
    m_server->route(QStringLiteral("/<arg>"),
                    [this](const QUrl &, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                        handle(request, std::move(responder));
                    });
    m_listener = new QTcpServer(this);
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
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener->serverPort()));
}

SpotifySettings FakeSpotifyWebApi::settings() const
{
    SpotifySettings settings = m_accounts.settings();
    settings.apiBase = baseUrl();
    return settings;
}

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

void FakeSpotifyWebApi::setSavedAlbumCount(int count, int tracksEach)
{
    m_savedAlbums = count;
    m_albumTracks = tracksEach;
}

QByteArray FakeSpotifyWebApi::savedItemJson(int index, bool local)
{
    return serialized(savedItem(index, local));
}

boost::json::object FakeSpotifyWebApi::savedItem(int index, bool local)
{
    boost::json::object item;
    item["added_at"] = "2024-03-01T12:00:00Z";
    if (local) {
        boost::json::object track;
        track["id"] = nullptr;
        track["is_local"] = true;
        track["name"] = jsonString(QStringLiteral("Local file %1").arg(index));
        track["uri"] = jsonString(QStringLiteral("spotify:local:file%1").arg(index));
        item["track"] = std::move(track);
    } else {
        item["track"] = trackObject(QStringLiteral("track%1").arg(index), QStringLiteral("Song %1").arg(index), index, true);
    }
    return item;
}

// ---- failures and delays ----

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::unauthorized()
{
    return errorAnswer(401, QStringLiteral("The access token expired"));
}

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
    m_failures.append({pathPrefix, answer, times});
}

void FakeSpotifyWebApi::setDelay(const QString &pathPrefix, int ms)
{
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
    m_holds.clear();
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &entry : held)
        send(*entry.responder, entry.answer);
}

void FakeSpotifyWebApi::setWriteAnswer(const QString &pathPrefix, const Answer &answer)
{
    m_writeAnswers.prepend({pathPrefix, answer});
}

QList<FakeSpotifyWebApi::Request> FakeSpotifyWebApi::requestsTo(const QString &path) const
{
    QList<Request> matching;
    for (const Request &request : m_log) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeSpotifyWebApi::requestCount(const QString &path) const
{
    return path.isEmpty() ? int(m_log.size()) : int(requestsTo(path).size());
}

// ---- serving ----

void FakeSpotifyWebApi::handle(const QHttpServerRequest &httpRequest, QHttpServerResponder &&responder)
{
    Request request;
    switch (httpRequest.method()) {
    case QHttpServerRequest::Method::Get: request.method = "GET"; break;
    case QHttpServerRequest::Method::Post: request.method = "POST"; break;
    case QHttpServerRequest::Method::Put: request.method = "PUT"; break;
    case QHttpServerRequest::Method::Delete: request.method = "DELETE"; break;
    default: request.method = "OTHER"; break;
    }
    request.path = httpRequest.url().path();
    request.encodedPath = httpRequest.url().path(QUrl::FullyEncoded);
    request.query = httpRequest.url().query(QUrl::FullyEncoded);
    for (const auto &header : httpRequest.headers())
        request.headers.insert(header.first.toLower(), header.second);
    request.body = httpRequest.body();
    m_log.append(request);

    const Answer reply = answer(request);
    for (const QString &prefix : std::as_const(m_holds)) {
        if (request.path.startsWith(prefix)) {
            m_held.append({std::make_shared<QHttpServerResponder>(std::move(responder)), reply});
            return;
        }
    }
    for (auto delay = m_delays.cbegin(); delay != m_delays.cend(); ++delay) {
        if (request.path.startsWith(delay.key())) {
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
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
    response.write(std::move(responder));
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::answer(const Request &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer ") || !m_accounts.isAccessToken(QString::fromUtf8(authorization.mid(7))))
        return errorAnswer(401, QStringLiteral("Invalid access token"));
    for (auto failure = m_failures.begin(); failure != m_failures.end(); ++failure) {
        if (!request.path.startsWith(failure->prefix))
            continue;
        const Answer answer = failure->answer;
        if (failure->times > 0 && --failure->times == 0)
            m_failures.erase(failure);
        return answer;
    }
    if (request.method != "GET") {
        for (const auto &[prefix, answer] : std::as_const(m_writeAnswers)) {
            if (request.path.startsWith(prefix))
                return answer;
        }
        if (request.path.contains(QLatin1String("/playlists/")))
            return jsonAnswer(QByteArrayLiteral("{\"snapshot_id\":\"snap") + QByteArray::number(++m_snapshots) + "\"}");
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
    const auto segment = [&segments](int index) {
        return index < segments.size() ? QUrl::fromPercentEncoding(segments.at(index).toUtf8()) : QString();
    };
    const auto invalidLimit = [] { return errorAnswer(400, QStringLiteral("Invalid limit")); };

    if (path == QLatin1String("/v1/me"))
        return jsonAnswer(m_accounts.profile());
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
    if (segments.size() == 5 && segment(2) == QLatin1String("playlists")
        && (segment(4) == QLatin1String("items") || segment(4) == QLatin1String("tracks"))) {
        const QString id = segment(3);
        const auto playlist = std::find_if(m_playlists.cbegin(), m_playlists.cend(),
                                           [&id](const Playlist &candidate) { return candidate.id == id; });
        if (playlist == m_playlists.cend())
            return notFound();
        const std::optional<int> limit = pageLimit(query, std::min(MaxLimit, m_maxItemsLimit));
        if (!limit)
            return invalidLimit();
        return playlistItemsPage(*playlist, pageOffset(query), *limit);
    }
    if (segments.size() >= 4 && segment(2) == QLatin1String("albums")) {
        const QString id = segment(3);
        bool ok = false;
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
    return notFound();
}

QString FakeSpotifyWebApi::nextAddress(const QString &path, int offset, int limit) const
{
    const QString base = m_nextBase.isEmpty() ? QString::fromLatin1(baseUrl().toEncoded()) : m_nextBase;
    // Joined, not arg()-ed: an encoded path holds "%2F" and the like.
    return base + path + QStringLiteral("?offset=") + QString::number(offset) + QStringLiteral("&limit=") + QString::number(limit);
}

FakeSpotifyWebApi::Answer FakeSpotifyWebApi::savedTracksPage(int offset, int limit) const
{
    boost::json::array items;
    const int end = std::min(m_savedTracks, offset + limit);
    for (int i = offset; i < end; ++i)
        items.push_back(savedItem(i, m_localSaved.contains(i)));
    QString next = end < m_savedTracks ? nextAddress(QStringLiteral("/v1/me/tracks"), end, limit) : QString();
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
        boost::json::object owner;
        owner["id"] = jsonString(playlist.ownerId);
        owner["display_name"] = jsonString(playlist.ownerName);
        boost::json::object tracks;
        tracks["total"] = playlist.trackCount;
        boost::json::object item;
        item["collaborative"] = playlist.collaborative;
        item["description"] = jsonString(playlist.description);
        item["id"] = jsonString(playlist.id);
        item["images"] = images(playlist.id);
        item["name"] = jsonString(playlist.name);
        item["owner"] = std::move(owner);
        item["tracks"] = std::move(tracks);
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
    const QString key = QString::number(qHash(playlist.id) % 100000);
    for (int i = offset; i < end; ++i) {
        boost::json::object item;
        item["added_at"] = "2024-03-01T12:00:00Z";
        item["track"] = trackObject(QStringLiteral("p%1x%2").arg(key).arg(i), QStringLiteral("%1 song %2").arg(playlist.name).arg(i), i, true);
        items.push_back(std::move(item));
    }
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
        const QByteArray tracks = albumTracksPageJson(album, 0, MaxLimit);
        object["tracks"] = boost::json::parse(boost::json::string_view(tracks.constData(), size_t(tracks.size())));
    }
    return serialized(object);
}
