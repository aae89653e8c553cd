/*
 * Turns chart answers from Spotify and Apple into track lists, and holds the table of chart
 * countries. Spotify charts go straight through parseSpotifyChart. Apple's newer feed goes through
 * parseAppleSongsFeed; the legacy iTunes feed is first rewritten by convertItunesSongsFeed into
 * the same shape, so one parser serves both. The functions work on JSON already in memory and pass
 * over elements they cannot use instead of failing the whole chart.
 */
#include "services/charts/chart_feeds.h"

#include "core/net/reply_json.h"
#include "services/charts/apple_artwork.h"

#include <boost/json/array.hpp>

namespace {

// A missing key or a value of another type reads as an empty list, so callers can loop without
// checking.
const boost::json::array &arrayOf(const boost::json::object &object, std::string_view key)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const boost::json::array empty;
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_array() ? value->get_array() : empty;
}

// "spotify:track:abc" gives "abc"; text without a colon comes back whole, and text ending in a
// colon gives an empty string.
QString lastColonPart(const QString &text)
{
    return text.section(QLatin1Char(':'), -1);
}

// Boost.JSON strings hold UTF-8, which toStdString() produces.
std::string str(const QString &text)
{
    return text.toStdString();
}

} // namespace

namespace ChartFeeds {

const QList<ChartCountry> &countries()
{
    // Built on the first call and shared afterwards. The codes are lower case, the form the album
    // key check also demands.
    static const QList<ChartCountry> table{
        {QStringLiteral("in"), QStringLiteral("India")},
        {QStringLiteral("us"), QStringLiteral("US")},
        {QStringLiteral("gb"), QStringLiteral("UK")},
        {QStringLiteral("br"), QStringLiteral("Brazil")},
        {QStringLiteral("jp"), QStringLiteral("Japan")},
        {QStringLiteral("kr"), QStringLiteral("Korea")},
        {QStringLiteral("mx"), QStringLiteral("Mexico")},
        {QStringLiteral("de"), QStringLiteral("Germany")},
        {QStringLiteral("fr"), QStringLiteral("France")},
        {QStringLiteral("es"), QStringLiteral("Spain")},
        {QStringLiteral("it"), QStringLiteral("Italy")},
        {QStringLiteral("ng"), QStringLiteral("Nigeria")},
        {QStringLiteral("za"), QStringLiteral("South Africa")},
        {QStringLiteral("ph"), QStringLiteral("Philippines")},
        {QStringLiteral("id"), QStringLiteral("Indonesia")},
        {QStringLiteral("ca"), QStringLiteral("Canada")},
        {QStringLiteral("au"), QStringLiteral("Australia")},
        {QStringLiteral("ae"), QStringLiteral("UAE")},
        {QStringLiteral("tr"), QStringLiteral("Türkiye")},
        {QStringLiteral("se"), QStringLiteral("Sweden")},
        {QStringLiteral("nl"), QStringLiteral("Netherlands")},
        {QStringLiteral("co"), QStringLiteral("Colombia")},
        {QStringLiteral("pl"), QStringLiteral("Poland")},
        {QStringLiteral("ar"), QStringLiteral("Argentina")},
    };
    return table;
}

// Picks one chart out of the answer, reports its week, then reads its entries in order. The week
// is reported before any song is read, so the callback may run even when the list ends up empty.
QList<Track> parseSpotifyChart(const boost::json::object &chart, const std::function<void(const QString &)> &onChartWeek)
{
    static const boost::json::object none;
    const boost::json::object *chosen = nullptr;
    const boost::json::object *first = nullptr;
    for (const boost::json::value &response : arrayOf(chart, "chartEntryViewResponses")) {
        if (!response.is_object())
            continue;
        const boost::json::object &candidate = response.get_object();
        // Remembered as the fallback for an answer without a global top track chart.
        if (!first)
            first = &candidate;
        const boost::json::object &dimensions = ReplyJson::object(
            ReplyJson::object(ReplyJson::object(candidate, "displayChart"), "chartMetadata"), "dimensions");
        if (ReplyJson::text(dimensions, "chartType", QString()) == QLatin1String("TOP_TRACK")
            && ReplyJson::text(dimensions, "country", QString()) == QLatin1String("GLOBAL")) {
            chosen = &candidate;
            break;
        }
    }
    // Without any usable response the view is an empty object, which leads to an empty list and no
    // week report.
    const boost::json::object &view = chosen ? *chosen : first ? *first : none;

    const boost::json::object &dimensions = ReplyJson::object(
        ReplyJson::object(ReplyJson::object(view, "displayChart"), "chartMetadata"), "dimensions");
    const QString week = ReplyJson::text(dimensions, "latestDate", QString());
    // The callback is optional, and calling an empty std::function would throw.
    if (!week.isEmpty() && onChartWeek)
        onChartWeek(week);

    QList<Track> songs;
    for (const boost::json::value &element : arrayOf(view, "entries")) {
        if (!element.is_object())
            continue;
        const boost::json::object &entry = element.get_object();
        const boost::json::object &metadata = ReplyJson::object(entry, "trackMetadata");
        const QString uri = ReplyJson::text(metadata, "trackUri", QString());
        const QString trackId = lastColonPart(uri);
        // The id is the one thing an entry cannot do without; a missing title gets a placeholder
        // below.
        if (trackId.isEmpty())
            continue;
        const boost::json::object &data = ReplyJson::object(entry, "chartEntryData");
        // Without a rank of its own, an entry takes the next place after the songs kept so far:
        // with two in the list it becomes 3.
        const qint64 currentRank = ReplyJson::integer(data, "currentRank", songs.size() + 1);
        const qint64 previousRank = ReplyJson::integer(data, "previousRank", 0);
        const QString status = ReplyJson::text(data, "entryStatus", QString());

        QStringList names;
        QString artistId;
        bool firstArtist = true;
        for (const boost::json::value &artist : arrayOf(metadata, "artists")) {
            if (!artist.is_object())
                continue;
            // The first artist object supplies the id, whether or not it has a name; the names of
            // all artists are joined for display.
            if (firstArtist) {
                artistId = lastColonPart(ReplyJson::text(artist.get_object(), "spotifyUri", QString()));
                firstArtist = false;
            }
            if (const auto name = ReplyJson::text(artist.get_object(), "name"))
                names << *name;
        }

        Track track;
        track.id = QStringLiteral("sp:") + trackId;
        track.title = ReplyJson::text(metadata, "trackName", QStringLiteral("Untitled"));
        track.artist = names.join(QStringLiteral(", "));
        track.artistId = artistId;
        track.artwork = ReplyJson::text(metadata, "displayImageUri", QString());
        // An address without the first code is left unchanged, so both artwork fields then hold
        // the same picture.
        track.artworkLarge = QString(track.artwork).replace(QStringLiteral("00001e02"), QStringLiteral("0000b273"));
        track.source = QStringLiteral("spotify");
        track.uri = uri;
        track.label = QStringLiteral("Global #") + QString::number(currentRank);
        // Counted so that climbing is positive: from 5 to 2 gives 3, from 2 to 5 gives -3. A
        // previous rank below 1, including the 0 used when it is missing, means there is nothing
        // to compare with.
        if (status != QLatin1String("NEW_ENTRY") && previousRank >= 1)
            track.rankChange = previousRank - currentRank;
        // Returning songs count as new too, yet unlike first entries they keep a rank change if a
        // previous rank is given.
        track.isNew = status == QLatin1String("NEW_ENTRY") || status == QLatin1String("RE_ENTRY");
        songs.append(std::move(track));
    }
    return songs;
}

QList<Track> parseAppleSongsFeed(const boost::json::object &feed, const QString &code, const QString &name)
{
    QList<Track> songs;
    int position = 0;
    // If the second of three results has no name, the third is still labelled "#3".
    for (const boost::json::value &element : arrayOf(ReplyJson::object(feed, "feed"), "results")) {
        // Every element holds its place, also the ones that cannot be read.
        ++position;
        if (!element.is_object())
            continue;
        const boost::json::object &result = element.get_object();
        const std::optional<QString> title = ReplyJson::text(result, "name");
        if (!title)
            continue;
        const QString artwork = ReplyJson::text(result, "artworkUrl100", QString());
        Track track;
        // The country code is part of the id, so the same song in two countries' charts gives two
        // different ids.
        track.id = QStringLiteral("chart:") + code + QLatin1Char(':') + ReplyJson::text(result, "id", QString());
        track.title = *title;
        track.artist = ReplyJson::text(result, "artistName", QString());
        track.artwork = AppleArtwork::resized(artwork, 480);
        track.artworkLarge = AppleArtwork::resized(artwork, 1000);
        track.source = QStringLiteral("chart");
        track.label = name + QStringLiteral(" #") + QString::number(position);
        songs.append(std::move(track));
    }
    return songs;
}

QString legacyArtwork100(const QString &url)
{
    // Also forces the ending: "170x170bb.png" becomes "100x100bb.jpg".
    return AppleArtwork::resized(url, 100, QStringLiteral("jpg"));
}

// Returns a copy, because a lone entry has no array in the feed that could be referred to.
boost::json::array legacyEntries(const boost::json::object &legacy)
{
    const boost::json::value *entry = ReplyJson::object(legacy, "feed").if_contains("entry");
    if (entry && entry->is_array())
        return entry->get_array();
    // A feed with one song may carry it as a bare object; wrapping it lets the caller loop in
    // either case.
    if (entry && entry->is_object())
        return boost::json::array{*entry};
    return {};
}

QString legacyLabel(const boost::json::object &entry, std::string_view key)
{
    return ReplyJson::text(ReplyJson::object(entry, key), "label", QString());
}

QString legacyImage(const boost::json::object &entry)
{
    const boost::json::value *images = entry.if_contains("im:image");
    // The emptiness test must come before back(), which is undefined on an empty array. Only the
    // last image is considered.
    if (!images || !images->is_array() || images->get_array().empty() || !images->get_array().back().is_object())
        return QString();
    return legacyArtwork100(ReplyJson::text(images->get_array().back().get_object(), "label", QString()));
}

// Writes just the fields parseAppleSongsFeed reads, under the same names: "feed", then "results"
// with id, name, artist and artwork. Renaming a key on one side alone would lose that value.
boost::json::object convertItunesSongsFeed(const boost::json::object &legacy)
{
    boost::json::array results;
    for (const boost::json::value &element : legacyEntries(legacy)) {
        if (!element.is_object())
            continue;
        const boost::json::object &entry = element.get_object();
        const QString name = legacyLabel(entry, "im:name");
        if (name.isEmpty())
            continue;
        // An entry without an id uses its name instead, so that songs lacking one do not all share
        // an empty id.
        const QString id = ReplyJson::text(ReplyJson::object(ReplyJson::object(entry, "id"), "attributes"), "im:id")
                               .value_or(name);
        const QString artwork = legacyImage(entry);
        boost::json::object result;
        result["id"] = str(id);
        result["name"] = str(name);
        result["artistName"] = str(legacyLabel(entry, "im:artist"));
        result["artworkUrl100"] = str(artwork);
        results.push_back(std::move(result));
    }
    boost::json::object feed;
    feed["results"] = std::move(results);
    boost::json::object converted;
    converted["feed"] = std::move(feed);
    return converted;
}

} // namespace ChartFeeds
