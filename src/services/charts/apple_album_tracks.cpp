/*
 * Turns an album key into a sorted song list: fetchAppleAlbumTracks checks the key, sends one
 * lookup request and hands the answer to parseAppleAlbumTracks. The parser needs no network; it
 * first collects and sorts light references to the songs, then builds the tracks from them.
 * Refused keys, failed requests and answers that are not objects all end in an empty list, so a
 * caller cannot tell them from an album without songs.
 */
#include "services/charts/apple_album_tracks.h"

#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "services/audius/audius_client.h"
#include "services/charts/apple_artwork.h"
#include "services/charts/chart_endpoints.h"

#include <QRegularExpression>

#include <boost/json/array.hpp>

#include <algorithm>

QList<Track> parseAppleAlbumTracks(const boost::json::object &lookup, const QString &label)
{
    struct Numbered {
        qint64 disc;
        qint64 number;
        // Points into the caller's JSON, so sorting copies no song objects; valid only while
        // `lookup` lives.
        const boost::json::object *song;
    };
    QList<Numbered> songs;
    const boost::json::value *results = lookup.if_contains("results");
    if (results && results->is_array()) {
        for (const boost::json::value &element : results->get_array()) {
            if (!element.is_object())
                continue;
            const boost::json::object &song = element.get_object();
            // The lookup answer also lists the album itself, which has another wrapper type and is
            // dropped here, as are songs without a name.
            if (ReplyJson::text(song, "wrapperType", QString()) != QLatin1String("track") || !ReplyJson::text(song, "trackName"))
                continue;
            songs.append({ReplyJson::integer(song, "discNumber", 1), ReplyJson::integer(song, "trackNumber", 0), &song});
        }
    }
    // Track numbers restart on each disc, so the disc decides first: disc 1 track 9 comes before
    // disc 2 track 1. Songs with equal numbers keep the answer's order.
    std::stable_sort(songs.begin(), songs.end(), [](const Numbered &a, const Numbered &b) {
        return a.disc != b.disc ? a.disc < b.disc : a.number < b.number;
    });

    QList<Track> tracks;
    tracks.reserve(songs.size());
    for (const Numbered &numbered : std::as_const(songs)) {
        const boost::json::object &song = *numbered.song;
        const QString artwork = ReplyJson::text(song, "artworkUrl100", QString());
        Track track;
        track.id = QStringLiteral("it:") + ReplyJson::text(song, "trackId", QString());
        track.title = ReplyJson::text(song, "trackName", QString());
        track.artist = ReplyJson::text(song, "artistName", QString());
        track.artwork = AppleArtwork::resized(artwork, 480);
        track.artworkLarge = AppleArtwork::resized(artwork, 1000);
        // Milliseconds become whole seconds, cut rather than rounded: 215999 gives 215.
        track.duration = ReplyJson::integer(song, "trackTimeMillis", 0) / 1000;
        track.genre = ReplyJson::text(song, "primaryGenreName", QString());
        track.source = QStringLiteral("chart");
        track.label = label;
        tracks.append(std::move(track));
    }
    return tracks;
}

// The key and label are copies held by the coroutine, but `webClient` is a reference and must
// outlive the wait.
QCoro::Task<QList<Track>> fetchAppleAlbumTracks(AudiusClient &webClient, QString albumKey, QString label)
{
    static const QRegularExpression countryCode(QStringLiteral("^[a-z]{2}$"));
    static const QRegularExpression albumId(QStringLiteral("^[0-9]+$"));
    const QStringList parts = albumKey.split(QLatin1Char(':'));
    // Keys come from outside (album addresses, stored pages): only a plain key reaches the query.
    if (parts.size() != 2 || !countryCode.match(parts[0]).hasMatch() || !albumId.match(parts[1]).hasMatch())
        co_return QList<Track>();

    QueryBuilder query;
    query.add(QStringLiteral("id"), parts[1]);
    query.add(QStringLiteral("entity"), QStringLiteral("song"));
    query.add(QStringLiteral("country"), parts[0]);
    query.add(QStringLiteral("limit"), QStringLiteral("200"));
    const QUrl url = query.applyTo(QueryBuilder::join(ChartEndpoints::itunes(), QByteArrayLiteral("/lookup")));
    boost::json::value answer;
    try {
        auto request = webClient.getJson(url);
        answer = co_await request;
    } catch (const std::exception &) {
        co_return QList<Track>();
    }
    if (!answer.is_object())
        co_return QList<Track>();
    co_return parseAppleAlbumTracks(answer.get_object(), label);
}
