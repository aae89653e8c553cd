/*
 * Answers song searches from a fixed list built at construction, filtering it anew for each
 * request. The picture routes sit on the same server, so the artwork addresses in an answer lead
 * back to this object and work only while it lives. No state changes between requests, so the same
 * query gets the same songs.
 */
#include "support/fakes/itunes/fake_itunes.h"

#include "support/fakes/pictures/fake_pictures.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

FakeItunes::FakeItunes()
{
    // The order here is the order of the results, and whether an id is odd or even decides the
    // form of its picture name.
    m_songs = {
        {3301, QStringLiteral("Harbour Lights"), QStringLiteral("Lumen Tide"), 214300, QStringLiteral("Electronic")},
        {3302, QStringLiteral("Tidewater"), QStringLiteral("Lumen Tide"), 198999, QStringLiteral("Electronic")},
        {3303, QStringLiteral("Salt in the Wires"), QStringLiteral("Lumen Tide & Glass Harbour"), 242010, QStringLiteral("Electronic")},
        {3304, QStringLiteral("Moss on Granite"), QStringLiteral("Marrow & Moss"), 187500, QStringLiteral("Singer/Songwriter")},
        {3305, QStringLiteral("Café & Crème"), QStringLiteral("Marrow & Moss"), 201000, QStringLiteral("Singer/Songwriter")},
        {3306, QStringLiteral("Monsoon Tape"), QStringLiteral("Aarav Mehta"), 176000, QStringLiteral("Hip-Hop/Rap")},
        {3307, QStringLiteral("Chai at 3 AM"), QStringLiteral("Aarav Mehta"), 165000, QStringLiteral("Hip-Hop/Rap")},
        {3308, QStringLiteral("風の手紙"), QStringLiteral("空の音"), 230000, QStringLiteral("Ambient")},
    };
    FakePictures::serveOn(m_server);
    m_server.route("GET", QStringLiteral("/search"), [this](const FakeServer::Request &request) { return search(request); });
}

void FakeItunes::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

FakeServer::Response FakeItunes::search(const FakeServer::Request &request) const
{
    const QString term = request.queryItem(QStringLiteral("term")).trimmed();
    bool ok = false;
    // A missing or unreadable limit leaves ok false, so "abc", "0" and "-3" all end up as 50.
    int limit = request.queryItem(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit <= 0)
        limit = 50;
    const bool songs = request.queryItem(QStringLiteral("entity")) == QLatin1String("song");
    boost::json::array results;
    for (const Song &song : m_songs) {
        // Another entity or an empty term gives an empty result list, not an error; without the
        // isEmpty() test an empty term would match every artist. The term may sit anywhere in the
        // artist: "lumen tide" finds 3301, 3302 and also 3303 by "Lumen Tide & Glass Harbour", but
        // with a limit of 2 only the first two.
        if (!songs || term.isEmpty() || !song.artist.contains(term, Qt::CaseInsensitive) || int(results.size()) >= limit)
            continue;
        boost::json::object result;
        result["wrapperType"] = "track";
        result["kind"] = "song";
        result["trackId"] = song.id;
        result["artistName"] = song.artist.toStdString();
        result["trackName"] = song.title.toStdString();
        result["collectionName"] = (song.title + QStringLiteral(" - Single")).toStdString();
        // Search answers name their pictures in more than one way: "100x100bb.png" and the older
        // "100x100-75.jpg".
        const QString picture = song.id % 2 == 0 ? QStringLiteral("100x100-75.jpg") : QStringLiteral("100x100bb.png");
        // Song 3301 gets "/img/3301/100x100bb.png", song 3302 "/img/3302/100x100-75.jpg".
        result["artworkUrl100"] = m_server.url(QStringLiteral("/img/%1/").arg(song.id) + picture).toString().toStdString();
        result["trackTimeMillis"] = song.milliseconds;
        result["primaryGenreName"] = song.genre.toStdString();
        result["country"] = request.queryItem(QStringLiteral("country")).toUpper().toStdString();
        results.push_back(result);
    }
    boost::json::object answer;
    // Counted after the limit is applied, so it equals the length of the list sent.
    answer["resultCount"] = results.size();
    answer["results"] = results;
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(answer)));
}
