#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/pictures/fake_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QUrlQuery>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

QString qstr(const boost::json::value &value)
{
    return value.is_string() ? QString::fromStdString(std::string(value.get_string())) : QString();
}

QByteArray json(const boost::json::value &value)
{
    return QByteArray::fromStdString(boost::json::serialize(value));
}

FakeServer::Response data(const boost::json::value &value)
{
    boost::json::object answer;
    answer["data"] = value;
    return FakeServer::Response::json(json(answer));
}

FakeServer::Response notFound()
{
    return FakeServer::Response::json(QByteArrayLiteral("{\"error\":\"not found\"}"), 404);
}

bool flag(const boost::json::object &entry, std::string_view key)
{
    const boost::json::value *value = entry.if_contains(key);
    return value && value->is_bool() && value->get_bool();
}

// Text the service sends as null when it is empty.
boost::json::value textOrNull(const boost::json::value &value)
{
    if (!value.is_string() || value.get_string().empty())
        return nullptr;
    return value;
}

// Early uploads carry their date as a browser wrote it, in the uploader's zone
// ("Mon Sep 23 2019 12:35:10 GMT-0700"); their upload time is a plain UTC date and time.
QString legacyDateText(const QDate &day)
{
    return QLocale::c().toString(day, QStringLiteral("ddd MMM dd yyyy")) + QStringLiteral(" 12:35:10 GMT-0700");
}

QString createdAtText(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 19:35:10");
}

int queryInt(const QUrlQuery &query, const QString &key, int fallback)
{
    bool ok = false;
    const int value = query.queryItemValue(key).toInt(&ok);
    return ok ? value : fallback;
}

// 4 s of tone: the fixtures' length.
constexpr int FixtureSeconds = 4;

} // namespace

FakeAudius::FakeAudius(QObject *parent)
    : QObject(parent)
    , m_dataDir(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audius"))
{
    QFile file(m_dataDir + QStringLiteral("/catalogue.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("FakeAudius: no catalogue in %s", qPrintable(m_dataDir));
    m_catalogue = boost::json::parse(file.readAll().toStdString()).as_object();
    m_server.routePrefix("GET", QStringLiteral("/"), [this](const FakeServer::Request &request) { return dispatch(request); });
}

FakeAudius::~FakeAudius() = default;

QUrl FakeAudius::baseUrl() const
{
    return m_server.url(QStringLiteral("/v1"));
}

void FakeAudius::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

QStringList FakeAudius::trackIds() const
{
    QStringList ids;
    for (const auto &track : m_catalogue.at("tracks").as_array())
        ids << qstr(track.at("id"));
    return ids;
}

QByteArray FakeAudius::audioFor(const QString &trackId) const
{
    for (const auto &track : m_catalogue.at("tracks").as_array()) {
        if (qstr(track.at("id")) != trackId)
            continue;
        const QString name = qstr(track.at("audio"));
        if (!m_audio.contains(name)) {
            QFile file(m_dataDir + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            const_cast<FakeAudius *>(this)->m_audio.insert(name, file.readAll());
        }
        return m_audio.value(name);
    }
    return {};
}

boost::json::object FakeAudius::artwork(const QString &id, std::initializer_list<const char *> sizes) const
{
    boost::json::object object;
    for (const char *size : sizes)
        object[size] = str(m_server.url(QStringLiteral("/img/%1/%2.png").arg(id, QLatin1String(size))).toString());
    return object;
}

boost::json::object FakeAudius::userObject(const QString &id) const
{
    for (const auto &entry : m_catalogue.at("users").as_array()) {
        const boost::json::object &user = entry.as_object();
        if (qstr(user.at("id")) != id)
            continue;
        boost::json::object object;
        object["id"] = user.at("id");
        object["name"] = user.at("name");
        object["handle"] = user.at("handle");
        object["profile_picture"] = artwork(id, {"150x150", "480x480", "1000x1000"});
        if (flag(user, "no_cover_photo"))
            object["cover_photo"] = nullptr;
        else
            object["cover_photo"] = artwork(id + QStringLiteral("-cover"), {"640x", "2000x"});
        object["follower_count"] = user.at("follower_count");
        qint64 trackCount = 0;
        for (const auto &track : m_catalogue.at("tracks").as_array())
            trackCount += qstr(track.at("user")) == id ? 1 : 0;
        object["track_count"] = trackCount;
        object["location"] = textOrNull(user.at("location"));
        object["bio"] = textOrNull(user.at("bio"));
        object["is_verified"] = user.at("is_verified");
        return object;
    }
    return {};
}

boost::json::object FakeAudius::trackObject(const QString &id) const
{
    // A further upload ("<id>-t<n>") is the song it is made from under its own id and title.
    const qsizetype take = id.indexOf(QStringLiteral("-t"));
    if (take > 0) {
        boost::json::object object = trackObject(id.left(take));
        const int number = id.mid(take + 2).toInt();
        if (object.empty() || number <= 0)
            return {};
        object["id"] = str(id);
        object["title"] = str(QStringLiteral("%1 (Take %2)").arg(qstr(object.at("title"))).arg(number));
        object["artwork"] = artwork(id, {"150x150", "480x480", "1000x1000"});
        object["play_count"] = qMax<qint64>(1, object.at("play_count").to_number<qint64>() / (number + 1));
        return object;
    }
    for (const auto &entry : m_catalogue.at("tracks").as_array()) {
        const boost::json::object &track = entry.as_object();
        if (qstr(track.at("id")) != id)
            continue;
        const boost::json::object user = userObject(qstr(track.at("user")));
        boost::json::object object;
        object["id"] = track.at("id");
        object["title"] = track.at("title");
        object["user"] = boost::json::object{{"id", user.at("id")}, {"name", user.at("name")}, {"handle", user.at("handle")}};
        if (flag(track, "no_artwork"))
            object["artwork"] = nullptr;
        else
            object["artwork"] = artwork(id, {"150x150", "480x480", "1000x1000"});
        object["duration"] = FixtureSeconds;
        object["play_count"] = track.at("play_count");
        object["genre"] = track.at("genre");
        const QDate day = QDate::fromString(qstr(track.at("release_date")), Qt::ISODate);
        if (flag(track, "legacy_release_date"))
            object["release_date"] = str(legacyDateText(day));
        else
            object["release_date"] = track.at("release_date");
        object["created_at"] = str(createdAtText(day));
        return object;
    }
    return {};
}

QList<boost::json::object> FakeAudius::tracksOf(const QString &userId, bool newestFirst) const
{
    QList<const boost::json::object *> entries;
    for (const auto &entry : m_catalogue.at("tracks").as_array()) {
        if (qstr(entry.at("user")) == userId)
            entries << &entry.as_object();
    }
    // Newest by the catalogue's own date (the answers may carry it in other forms), else most played.
    std::stable_sort(entries.begin(), entries.end(), [newestFirst](const boost::json::object *a, const boost::json::object *b) {
        if (newestFirst)
            return a->at("release_date").as_string() > b->at("release_date").as_string();
        return a->at("play_count").to_number<qint64>() > b->at("play_count").to_number<qint64>();
    });
    QList<boost::json::object> tracks;
    for (const boost::json::object *entry : std::as_const(entries))
        tracks << trackObject(qstr(entry->at("id")));
    return tracks;
}

boost::json::object FakeAudius::playlistObject(const boost::json::object &playlist) const
{
    const QString id = qstr(playlist.at("id"));
    const boost::json::object user = userObject(qstr(playlist.at("user")));
    boost::json::object object;
    object["id"] = playlist.at("id");
    object["playlist_name"] = playlist.at("playlist_name");
    object["user"] = boost::json::object{{"id", user.at("id")}, {"name", user.at("name")}, {"handle", user.at("handle")}};
    object["artwork"] = artwork(id, {"150x150", "480x480", "1000x1000"});
    // The documented playlist object lists its tracks without counting them; many answers count too.
    boost::json::array contents;
    qint64 timestamp = 1700000000;
    for (const auto &track : playlist.at("tracks").as_array())
        contents.push_back({{"metadata_timestamp", timestamp}, {"timestamp", timestamp++}, {"track_id", track}});
    object["playlist_contents"] = std::move(contents);
    if (!flag(playlist, "no_track_count"))
        object["track_count"] = playlist.at("tracks").as_array().size();
    object["is_album"] = playlist.at("is_album");
    object["description"] = textOrNull(playlist.at("description"));
    object["release_date"] = playlist.at("release_date");
    object["created_at"] = str(createdAtText(QDate::fromString(qstr(playlist.at("release_date")), Qt::ISODate)));
    return object;
}

QList<boost::json::object> FakeAudius::trendingList(const QString &genre, const QString &time) const
{
    QList<boost::json::object> found;
    for (const auto &entry : m_catalogue.at("tracks").as_array()) {
        if (genre.isEmpty() || qstr(entry.at("genre")) == genre)
            found << trackObject(qstr(entry.at("id")));
    }
    // The month ranks by plays; with a length set, the week ranks the same songs in its own order.
    const bool week = m_trendingLength > 0 && time == QLatin1String("week");
    std::stable_sort(found.begin(), found.end(), [week](const boost::json::object &a, const boost::json::object &b) {
        if (week)
            return qstr(a.at("title")) < qstr(b.at("title"));
        return a.at("play_count").to_number<qint64>() > b.at("play_count").to_number<qint64>();
    });
    if (m_trendingLength <= 0 || found.isEmpty())
        return found;
    const QList<boost::json::object> originals = found;
    for (int number = 1; found.size() < m_trendingLength; ++number) {
        for (qsizetype i = 0; i < originals.size() && found.size() < m_trendingLength; ++i)
            found << trackObject(qstr(originals.at(i).at("id")) + QStringLiteral("-t%1").arg(number));
    }
    return found;
}

QByteArray FakeAudius::trackPage(int count) const
{
    const QStringList ids = trackIds();
    boost::json::array list;
    for (int i = 0; i < count; ++i) {
        boost::json::object track = trackObject(ids.at(i % ids.size()));
        track["id"] = str(QStringLiteral("%1-%2").arg(ids.at(i % ids.size())).arg(i));
        list.push_back(std::move(track));
    }
    boost::json::object answer;
    answer["data"] = std::move(list);
    return json(answer);
}

FakeServer::Response FakeAudius::trackList(const QList<boost::json::object> &tracks, int offset, int limit) const
{
    boost::json::array list;
    for (qsizetype i = qMax(0, offset); i < tracks.size() && qsizetype(list.size()) < limit; ++i)
        list.push_back(tracks.at(i));
    return data(list);
}

FakeServer::Response FakeAudius::dispatch(const FakeServer::Request &request)
{
    // Route on the encoded segments, so an id holding "/" stays one segment.
    QStringList segments;
    for (const QString &segment : request.encodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QUrl::fromPercentEncoding(segment.toUtf8());
    const QUrlQuery query(request.query);
    const int limit = queryInt(query, QStringLiteral("limit"), 10);

    if (segments.size() == 2 && segments[0] == QLatin1String("audio")) {
        QFile file(m_dataDir + QLatin1Char('/') + segments[1]);
        if (segments[1].contains(QLatin1Char('/')) || !segments[1].endsWith(QLatin1String(".mp3")) || !file.open(QIODevice::ReadOnly))
            return notFound();
        FakeServer::Response response;
        response.body = file.readAll();
        response.contentType = "audio/mpeg";
        return response;
    }
    if (segments.size() == 3 && segments[0] == QLatin1String("img")) {
        const int size = segments[2].section(QLatin1Char('x'), 0, 0).toInt();
        if (size <= 0 || size > 2000)
            return notFound();
        // A colour of its own for every picture, so screens show which is which.
        return FakePictures::square(segments[1], size);
    }
    if (segments.value(0) != QLatin1String("v1"))
        return notFound();
    segments.removeFirst();

    const auto &tracks = m_catalogue.at("tracks").as_array();
    const auto &playlists = m_catalogue.at("playlists").as_array();

    if (segments == QStringList{QStringLiteral("tracks"), QStringLiteral("search")}) {
        const QString needle = query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
        QList<boost::json::object> found;
        for (const auto &entry : tracks) {
            const boost::json::object track = trackObject(qstr(entry.at("id")));
            const QString haystack = qstr(track.at("title")) + QLatin1Char(' ') + qstr(track.at("user").at("name"))
                + QLatin1Char(' ') + qstr(track.at("genre"));
            if (!needle.isEmpty() && haystack.contains(needle, Qt::CaseInsensitive))
                found << track;
        }
        return trackList(found, 0, limit);
    }
    if (segments == QStringList{QStringLiteral("tracks"), QStringLiteral("trending")}) {
        const QString genre = query.queryItemValue(QStringLiteral("genre"), QUrl::FullyDecoded);
        const QString time = query.queryItemValue(QStringLiteral("time"), QUrl::FullyDecoded);
        return trackList(trendingList(genre, time), queryInt(query, QStringLiteral("offset"), 0), limit);
    }
    if (segments.size() == 3 && segments[0] == QLatin1String("tracks") && segments[2] == QLatin1String("stream")) {
        // A further upload streams the song it is made from.
        const QString streamed = segments[1].section(QStringLiteral("-t"), 0, 0);
        for (const auto &entry : tracks) {
            if (qstr(entry.at("id")) == streamed && (streamed == segments[1] || !trackObject(segments[1]).empty())) {
                FakeServer::Response response;
                response.status = 302;
                response.contentType = "text/plain";
                response.headers.append({"Location", m_server.url(QStringLiteral("/audio/") + qstr(entry.at("audio"))).toEncoded()});
                return response;
            }
        }
        return notFound();
    }
    if (segments.size() == 3 && segments[0] == QLatin1String("playlists") && segments[2] == QLatin1String("tracks")) {
        for (const auto &entry : playlists) {
            if (qstr(entry.at("id")) != segments[1])
                continue;
            QList<boost::json::object> found;
            for (const auto &id : entry.at("tracks").as_array())
                found << trackObject(qstr(id));
            return trackList(found, 0, 1000);
        }
        return notFound();
    }
    if (segments.value(0) != QLatin1String("users") || segments.size() < 2)
        return notFound();

    const QString userId = segments[1];
    const boost::json::object user = userObject(userId);
    if (user.empty())
        return notFound();
    if (segments.size() == 2)
        return data(user);
    if (segments.size() != 3)
        return notFound();
    const QString kind = segments[2];
    if (kind == QLatin1String("tracks"))
        return trackList(tracksOf(userId, query.queryItemValue(QStringLiteral("sort")) == QLatin1String("date")), 0, limit);
    if (kind == QLatin1String("albums") || kind == QLatin1String("playlists")) {
        const bool albums = kind == QLatin1String("albums");
        boost::json::array list;
        for (const auto &entry : playlists) {
            if (qstr(entry.at("user")) == userId && entry.at("is_album").as_bool() == albums && int(list.size()) < limit)
                list.push_back(playlistObject(entry.as_object()));
        }
        return data(list);
    }
    if (kind == QLatin1String("related")) {
        boost::json::array list;
        for (const auto &entry : m_catalogue.at("users").as_array()) {
            if (qstr(entry.at("id")) != userId)
                continue;
            for (const auto &related : entry.at("related").as_array()) {
                if (int(list.size()) < limit)
                    list.push_back(userObject(qstr(related)));
            }
        }
        return data(list);
    }
    return notFound();
}
