/*
 * Imitates a music catalogue with artists, radios and tracks, all derived from two small tables
 * filled in the constructor. A single route passes requests to dispatch, which matches the path
 * parts, collects JSON objects from the object builders and wraps them in a "data" list. Unknown
 * ids and paths produce an error object instead of an HTTP failure. Tracks are not stored: their
 * ids and titles are computed per request, so the same request gives the same tracks.
 */
#include "support/fakes/deezer/fake_deezer.h"

#include "support/fakes/pictures/fake_pictures.h"

#include <QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

FakeServer::Response answer(const boost::json::value &value)
{
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(value)));
}

// "total" is the length of the list handed in. Where dispatch has already cut the list to the
// limit, it counts the entries sent, not all that matched.
FakeServer::Response data(const boost::json::array &list)
{
    boost::json::object object;
    object["data"] = list;
    object["total"] = list.size();
    return answer(object);
}

// Deezer reports its errors with 200 and an error object.
FakeServer::Response errorObject(const char *type, const char *message, int code)
{
    boost::json::object error;
    error["type"] = type;
    error["message"] = message;
    error["code"] = code;
    boost::json::object object;
    object["error"] = error;
    return answer(object);
}

// An unknown object.
FakeServer::Response noData()
{
    return errorObject("DataException", "no data", 800);
}

// A limit that is missing, not a number, zero or negative gives the fallback, so callers can rely
// on a positive result when they cast it to size_t.
int limitOf(const FakeServer::Request &request, int fallback)
{
    bool ok = false;
    const int limit = request.queryItem(QStringLiteral("limit")).toInt(&ok);
    return ok && limit > 0 ? limit : fallback;
}

const QStringList SongWords{QStringLiteral("Harbour Lights"), QStringLiteral("Low Tide"), QStringLiteral("Paper Lanterns"),
                            QStringLiteral("Night Ferry"), QStringLiteral("Copper Sky"), QStringLiteral("Slow Rivers")};

} // namespace

FakeDeezer::FakeDeezer()
{
    // Each row holds id, name and the ids of related artists. The relation need not run both ways:
    // 1102 names 1105, but 1105 does not name 1102.
    m_artists = {
        {1101, QStringLiteral("Lumen Tide"), {1105, 1106, 1107}},
        {1102, QStringLiteral("Marrow & Moss"), {1108, 1105}},
        {1103, QStringLiteral("Aarav Mehta"), {1109, 1104}},
        {1104, QStringLiteral("空の音"), {1103, 1107}},
        {1105, QStringLiteral("Glass Harbour"), {1101, 1106}},
        {1106, QStringLiteral("Coastline Echo"), {1101, 1105}},
        {1107, QStringLiteral("Northern Drift"), {1101}},
        {1108, QStringLiteral("Pale Orchard"), {1102}},
        {1109, QStringLiteral("Ravi Sen"), {1103}},
    };
    // The last column lists the genres a radio is found under. Rows with none appear in the full
    // radio list but in no genre's list, and the last row has an empty title as well.
    m_radios = {
        {2201, QStringLiteral("Electro Nights"), {106}},
        {2202, QStringLiteral("Dance Floor"), {113}},
        {2203, QStringLiteral("Rap Essentials"), {116}},
        {2204, QStringLiteral("Pop Hits"), {132}},
        {2205, QStringLiteral("Rock Anthems"), {152}},
        {2206, QStringLiteral("Chill Lo-Fi"), {}},
        {2207, QStringLiteral("Study Beats"), {}},
        {2208, QStringLiteral("Jazz Afternoon"), {}},
        {2209, QStringLiteral("Metal Mayhem"), {}},
        {2210, QStringLiteral(""), {}},
    };
    // The objects name pictures under "/img/" on this server, and dispatch has no case for that
    // path; it would answer them with the "no data" error.
    FakePictures::serveOn(m_server);
    m_server.routePrefix("GET", QStringLiteral("/"), [this](const FakeServer::Request &request) { return dispatch(request); });
}

void FakeDeezer::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

// The match is exact, including case, unlike the search route. 0 means that no artist has the
// name, as no row uses that id.
qint64 FakeDeezer::artistId(const QString &name) const
{
    for (const Artist &artist : m_artists) {
        if (artist.name == name)
            return artist.id;
    }
    return 0;
}

// The pointer refers to an element of m_artists, so it must not be kept past a change to that
// list. Callers check for null.
const FakeDeezer::Artist *FakeDeezer::artist(qint64 id) const
{
    for (const Artist &artist : m_artists) {
        if (artist.id == id)
            return &artist;
    }
    return nullptr;
}

boost::json::object FakeDeezer::artistObject(const Artist &artist) const
{
    boost::json::object object;
    object["id"] = artist.id;
    object["name"] = str(artist.name);
    object["picture_medium"] = str(m_server.url(QStringLiteral("/img/artist%1/250x250.png").arg(artist.id)).toString());
    object["picture_big"] = str(m_server.url(QStringLiteral("/img/artist%1/500x500.png").arg(artist.id)).toString());
    object["type"] = "artist";
    return object;
}

// The other values follow from the id: track 110101 gets album 1101010 and a duration of 180 +
// 110101 % 60 = 181 seconds, and no track reaches 240. "title" carries an addition that
// "title_short" lacks, so the two can be told apart.
boost::json::object FakeDeezer::trackObject(qint64 id, const QString &title, const Artist &artist) const
{
    boost::json::object artistPart;
    artistPart["id"] = artist.id;
    artistPart["name"] = str(artist.name);
    boost::json::object album;
    album["id"] = id * 10;
    album["title"] = str(title);
    album["cover_big"] = str(m_server.url(QStringLiteral("/img/album%1/500x500.png").arg(id)).toString());
    album["cover_xl"] = str(m_server.url(QStringLiteral("/img/album%1/1000x1000.png").arg(id)).toString());
    boost::json::object track;
    track["id"] = id;
    track["title"] = str(title + QStringLiteral(" (Radio Edit)"));
    track["title_short"] = str(title);
    track["duration"] = 180 + id % 60;
    track["artist"] = artistPart;
    track["album"] = album;
    track["type"] = "track";
    return track;
}

boost::json::object FakeDeezer::radioObject(const Radio &radio) const
{
    boost::json::object object;
    object["id"] = radio.id;
    object["title"] = str(radio.title);
    object["picture_medium"] = str(m_server.url(QStringLiteral("/img/radio%1/250x250.png").arg(radio.id)).toString());
    object["type"] = "radio";
    return object;
}

FakeServer::Response FakeDeezer::dispatch(const FakeServer::Request &request) const
{
    // Tested before the path is looked at, so the quota error replaces every answer of dispatch
    // while the flag is set.
    if (m_quotaExceeded)
        return errorObject("Exception", "Quota limit exceeded", 4);
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    if (segments == QStringList{QStringLiteral("search"), QStringLiteral("artist")}) {
        const QString needle = request.queryItem(QStringLiteral("q")).trimmed().toLower();
        boost::json::array found;
        // An exact name first, then names that hold the words, as the real search ranks them.
        for (const Artist &artist : m_artists) {
            if (artist.name.toLower() == needle)
                found.push_back(artistObject(artist));
        }
        for (const Artist &artist : m_artists) {
            // The empty check is needed because each name contains the empty string; without it a
            // blank query would return all artists. Exact matches are skipped here as the first
            // loop has already added them.
            if (!needle.isEmpty() && artist.name.toLower() != needle && artist.name.toLower().contains(needle))
                found.push_back(artistObject(artist));
        }
        // min() makes this a pure cut. Resizing to a limit above the current size would fill the
        // array up with null entries.
        found.resize(std::min<size_t>(found.size(), size_t(limitOf(request, 25))));
        return data(found);
    }
    if (segments.size() == 3 && segments.at(0) == QLatin1String("artist")) {
        // A part that is not a number converts to 0, which matches no artist, so it ends in the
        // same "no data" answer as an unknown id.
        const Artist *found = artist(segments.at(1).toLongLong());
        if (!found)
            return noData();
        boost::json::array list;
        if (segments.at(2) == QLatin1String("related")) {
            for (const qint64 id : found->related) {
                if (const Artist *related = artist(id))
                    list.push_back(artistObject(*related));
            }
        } else if (segments.at(2) == QLatin1String("radio")) {
            // The artist's own songs, then songs of related artists, as a radio mixes them.
            qint64 songId = found->id * 100;
            // Artist 1101 gets songs 110101 to 110106. Each related artist then adds its own first
            // song, so 1105 gives 110501 "Harbour Lights", the same id and title that 1105's own
            // radio starts with.
            for (const QString &title : SongWords)
                list.push_back(trackObject(++songId, title, *found));
            for (const qint64 id : found->related) {
                if (const Artist *related = artist(id))
                    list.push_back(trackObject(related->id * 100 + 1, SongWords.first(), *related));
            }
        } else {
            return noData();
        }
        list.resize(std::min<size_t>(list.size(), size_t(limitOf(request, 25))));
        return data(list);
    }
    if (segments.size() == 3 && segments.at(0) == QLatin1String("genre") && segments.at(2) == QLatin1String("radios")) {
        // An unknown or non-numeric genre is no error here: nothing matches and the list is empty.
        const int genre = segments.at(1).toInt();
        boost::json::array list;
        for (const Radio &radio : m_radios) {
            if (radio.genres.contains(genre))
                list.push_back(radioObject(radio));
        }
        return data(list);
    }
    if (segments == QStringList{QStringLiteral("radio")}) {
        boost::json::array list;
        for (const Radio &radio : m_radios)
            list.push_back(radioObject(radio));
        return data(list);
    }
    if (segments.size() == 3 && segments.at(0) == QLatin1String("radio") && segments.at(2) == QLatin1String("tracks")) {
        const qint64 radioId = segments.at(1).toLongLong();
        // Without this check an unknown radio would still get tracks, since they are computed from
        // the requested id.
        bool known = false;
        for (const Radio &radio : m_radios)
            known = known || radio.id == radioId;
        if (!known)
            return noData();
        boost::json::array list;
        qint64 index = 0;
        for (const Artist &artist : m_artists) {
            // The radio id shifts the starting title, so radios differ. For 2201 the first index
            // is 2201 % 6 = 5, "Slow Rivers" with id 220101, and the next wraps to "Harbour
            // Lights" with 220102. The title must be picked before the next line increments index.
            const QString &title = SongWords.at(qsizetype((radioId + index) % SongWords.size()));
            list.push_back(trackObject(radioId * 100 + ++index, title, artist));
        }
        list.resize(std::min<size_t>(list.size(), size_t(limitOf(request, 25))));
        return data(list);
    }
    return noData();
}
