/*
 * Asks the Spotify Web API catalogue questions and turns the JSON answers into tracks, artists and
 * collections. The methods build an address, await m_api, pick the object elements out of the
 * answer and pass them to the parsers. searchSteppingDown is the shared search behind searchTracks
 * and the fallback for top tracks. The methods differ in how they fail: findArtist and fetchArtist
 * let request errors through to the caller, while findBestMatch, artistReleases and
 * artistTopTracks turn API errors into an empty result.
 */
#include "spotify/catalogue/spotify_catalogue.h"

#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/net/quoted_query_term.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_json_readers.h"
#include "spotify/api/spotify_limit_error.h"
#include "spotify/api/spotify_web_api.h"
#include "spotify/auth/form_encoding.h"

#include <QSet>

#include <algorithm>

#include <boost/json/array.hpp>

namespace {

// The Web API takes at most 10 items a page on search and an artist's albums.
constexpr int CataloguePageSizes[] = {10, 5};
// Top songs made from a search keep as many as the top-tracks listing gives.
constexpr qsizetype TopTrackCount = 10;

// The object elements of `object`[outer][inner] (or of `object`[outer] without `inner`).
QList<const boost::json::object *> objectElements(const boost::json::object &object, const char *outer,
                                                 const char *inner = nullptr)
{
    // The pointers lead into `object` itself, so the caller must keep that object alive and
    // unchanged while it uses the list. A missing key or a value of another type gives an empty
    // list.
    QList<const boost::json::object *> elements;
    const boost::json::value *list = object.if_contains(outer);
    if (inner) {
        if (!list || !list->is_object())
            return elements;
        list = list->get_object().if_contains(inner);
    }
    if (!list || !list->is_array())
        return elements;
    for (const boost::json::value &element : list->get_array()) {
        if (element.is_object())
            elements.append(&element.get_object());
    }
    return elements;
}

QString lowerName(const boost::json::object &object)
{
    return ReplyJson::text(object, "name").value_or(QString()).toLower();
}

} // namespace

SpotifyCatalogue::SpotifyCatalogue(SpotifyWebApi &api)
    : m_api(api)
{
}

QString SpotifyCatalogue::searchAddress(const QString &query, const QString &type, int limit)
{
    const FormFields form{{QStringLiteral("q"), query}, {QStringLiteral("type"), type},
                          {QStringLiteral("limit"), QString::number(limit)}};
    return QStringLiteral("/v1/search?") + QString::fromLatin1(encodeForm(form));
}

QString SpotifyCatalogue::primaryArtist(const QString &artist)
{
    // The cuts run one after the other: "North, South & East" becomes "North, South " at the "&"
    // and then "North" at the comma.
    return artist.section(QLatin1Char('&'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed();
}

QString SpotifyCatalogue::artistPath(const QString &artistId) const
{
    // The id is encoded as one path segment, so a slash or question mark in it cannot change which
    // address is asked.
    return QStringLiteral("/v1/artists/") + QString::fromLatin1(QueryBuilder::encodePathSegment(artistId));
}

QCoro::Task<std::optional<boost::json::object>> SpotifyCatalogue::searchSteppingDown(QString query, QString type)
{
    // Moves on to the next size on a SpotifyLimitError alone; another exception leaves the loop
    // and reaches the caller. With both sizes refused the result is none, which callers can tell
    // from an answer without hits.
    for (int size : CataloguePageSizes) {
        try {
            auto fetch = m_api.getJson(searchAddress(query, type, size));
            co_return co_await std::move(fetch);
        } catch (const SpotifyLimitError &) {
        }
    }
    co_return std::nullopt;
}

QCoro::Task<QList<Track>> SpotifyCatalogue::searchTracks(QString query)
{
    auto search = searchSteppingDown(std::move(query), QStringLiteral("track"));
    const std::optional<boost::json::object> answer = co_await std::move(search);
    QList<Track> tracks;
    if (!answer)
        co_return tracks;
    for (const boost::json::object *item : objectElements(*answer, "tracks", "items")) {
        // Entries the parser cannot turn into a track are left out, so the list may be shorter
        // than the page.
        if (std::optional<Track> track = parseSpotifyTrack(*item))
            tracks.append(std::move(*track));
    }
    co_return tracks;
}

QCoro::Task<std::optional<Track>> SpotifyCatalogue::findBestMatch(QString title, QString artist)
{
    const QString primary = primaryArtist(artist);
    const QString lowerPrimary = primary.toLower();
    // The first query ties the words to the title and artist fields; the second is the same words
    // as free text, asked when the first finds nothing.
    const QStringList queries{quotedQueryTerm(QStringLiteral("track"), title) + QLatin1Char(' ')
                                  + quotedQueryTerm(QStringLiteral("artist"), primary),
                              title + QLatin1Char(' ') + primary};
    for (const QString &query : queries) {
        boost::json::object answer;
        try {
            auto fetch = m_api.getJson(searchAddress(query, QStringLiteral("track"), 5));
            answer = co_await std::move(fetch);
        } catch (const SpotifyApiError &) {
            // Ends the search here, so the free-text query is not tried after a failed request.
            co_return std::nullopt;
        }
        const QList<const boost::json::object *> items = objectElements(answer, "tracks", "items");
        if (items.isEmpty())
            continue;
        // The top hit stands in when no item's artist fits, so a result may be by someone else.
        const boost::json::object *chosen = items.first();
        for (const boost::json::object *item : items) {
            bool byPrimary = false;
            for (const boost::json::object *itemArtist : objectElements(*item, "artists")) {
                const QString name = lowerName(*itemArtist);
                // Containment is tested both ways, so "nova" fits "dj nova" whichever side has the
                // longer form.
                if (name.contains(lowerPrimary) || lowerPrimary.contains(name)) {
                    byPrimary = true;
                    break;
                }
            }
            if (byPrimary) {
                chosen = item;
                break;
            }
        }
        // The first query with hits decides: if the chosen item cannot be parsed the result is
        // none, and the second query is not asked.
        co_return parseSpotifyTrack(*chosen);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Artist>> SpotifyCatalogue::findArtist(QString name)
{
    auto fetch = m_api.getJson(searchAddress(name, QStringLiteral("artist"), 5));
    const boost::json::object answer = co_await std::move(fetch);
    QList<const boost::json::object *> candidates;
    for (const boost::json::object *item : objectElements(answer, "artists", "items")) {
        // Entries without an id are dropped before choosing, so neither the exact match nor the
        // fallback below can be one.
        if (ReplyJson::has(*item, "id"))
            candidates.append(item);
    }
    if (candidates.isEmpty())
        co_return std::nullopt;
    const QString wanted = name.toLower();
    for (const boost::json::object *candidate : std::as_const(candidates)) {
        // An artist of exactly this name, ignoring case, wins over better-ranked hits; otherwise
        // the first candidate is taken.
        if (lowerName(*candidate) == wanted)
            co_return parseSpotifyArtist(*candidate);
    }
    co_return parseSpotifyArtist(*candidates.first());
}

QCoro::Task<QList<Collection>> SpotifyCatalogue::artistReleases(QString artistId, QString includeGroups)
{
    // `includeGroups` goes into the address as it stands, so it must already be fit for a URL.
    const QString base = artistPath(artistId) + QStringLiteral("/albums?include_groups=") + includeGroups
        + QStringLiteral("&limit=");
    for (int size : CataloguePageSizes) {
        boost::json::object answer;
        try {
            auto fetch = m_api.getJson(base + QString::number(size));
            answer = co_await std::move(fetch);
        } catch (const SpotifyLimitError &) {
            // A refused page size leads to the next smaller one; other API errors end with an
            // empty list in the handler below.
            continue;
        } catch (const SpotifyApiError &) {
            co_return QList<Collection>();
        }
        QList<Collection> releases;
        // Names already taken, lower-cased. A single named like an album listed before it is
        // therefore dropped, even though the two have different ids.
        QSet<QString> names;
        for (const boost::json::object *item : objectElements(answer, "items")) {
            const QString name = lowerName(*item);
            if (names.contains(name))
                continue;
            names.insert(name);
            releases.append(parseSpotifyCollection(*item, true));
        }
        co_return releases;
    }
    co_return QList<Collection>();
}

QCoro::Task<QList<Track>> SpotifyCatalogue::artistTopTracks(QString artistId)
{
    boost::json::object answer;
    // Carries the refusal out of the handler, because C++ does not allow co_await inside a catch
    // block and the fallback has to await a search.
    bool withdrawn = false;
    try {
        auto fetch = m_api.getJson(artistPath(artistId) + QStringLiteral("/top-tracks?market=from_token"));
        answer = co_await std::move(fetch);
    } catch (const SpotifyApiError &error) {
        // Apps in development mode (every build with its own client id) were refused this listing.
        if (error.status() != 403 && error.status() != 404)
            co_return QList<Track>();
        withdrawn = true;
    }
    if (withdrawn) {
        auto search = topTracksFromSearch(std::move(artistId));
        co_return co_await std::move(search);
    }
    QList<Track> tracks;
    for (const boost::json::object *item : objectElements(answer, "tracks")) {
        if (std::optional<Track> track = parseSpotifyTrack(*item))
            tracks.append(std::move(*track));
    }
    co_return tracks;
}

QCoro::Task<QList<Track>> SpotifyCatalogue::topTracksFromSearch(QString artistId)
{
    QList<Track> tracks;
    try {
        auto fetch = m_api.getJson(artistPath(artistId));
        const boost::json::object artist = co_await std::move(fetch);
        // The search needs the artist's name while this method is given the id, so the artist
        // record is read first. Without a name there is nothing to search for.
        const QString name = ReplyJson::text(artist, "name", QString()).trimmed();
        if (name.isEmpty())
            co_return tracks;
        auto search = searchSteppingDown(quotedQueryTerm(QStringLiteral("artist"), name), QStringLiteral("track"));
        const std::optional<boost::json::object> answer = co_await std::move(search);
        if (!answer)
            co_return tracks;
        // The search ranks the artist's best-known songs first; songs that only mention the name go.
        for (const boost::json::object *item : objectElements(*answer, "tracks", "items")) {
            const QList<const boost::json::object *> artists = objectElements(*item, "artists");
            const bool byArtist = std::any_of(artists.cbegin(), artists.cend(), [&artistId](const boost::json::object *credited) {
                // Compares ids rather than names, which keeps out namesakes and matches an artist
                // credited at any place in the item's list.
                return ReplyJson::text(*credited, "id", QString()) == artistId;
            });
            if (!byArtist || tracks.size() >= TopTrackCount)
                continue;
            if (std::optional<Track> track = parseSpotifyTrack(*item))
                tracks.append(std::move(*track));
        }
    } catch (const SpotifyApiError &) {
        // An API error in either request gives the caller an empty list instead of an exception.
        tracks.clear();
    }
    co_return tracks;
}

QCoro::Task<Artist> SpotifyCatalogue::fetchArtist(QString artistId)
{
    // A failed request is not caught here; its exception reaches whoever awaits the task.
    auto fetch = m_api.getJson(artistPath(artistId));
    const boost::json::object answer = co_await std::move(fetch);
    co_return parseSpotifyArtist(answer);
}
