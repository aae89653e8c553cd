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

#include <boost/json/array.hpp>

namespace {

constexpr int SearchPageSizes[] = {20, 10, 5};

// The object elements of `object`[outer][inner] (or of `object`[outer] without `inner`).
QList<const boost::json::object *> objectElements(const boost::json::object &object, const char *outer,
                                                 const char *inner = nullptr)
{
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
    return artist.section(QLatin1Char('&'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed();
}

QString SpotifyCatalogue::artistPath(const QString &artistId) const
{
    return QStringLiteral("/v1/artists/") + QString::fromLatin1(QueryBuilder::encodePathSegment(artistId));
}

QCoro::Task<QList<Track>> SpotifyCatalogue::searchTracks(QString query)
{
    for (int size : SearchPageSizes) {
        boost::json::object answer;
        try {
            auto fetch = m_api.getJson(searchAddress(query, QStringLiteral("track"), size));
            answer = co_await std::move(fetch);
        } catch (const SpotifyLimitError &) {
            continue;
        }
        QList<Track> tracks;
        for (const boost::json::object *item : objectElements(answer, "tracks", "items")) {
            if (std::optional<Track> track = parseSpotifyTrack(*item))
                tracks.append(std::move(*track));
        }
        co_return tracks;
    }
    co_return QList<Track>();
}

QCoro::Task<std::optional<Track>> SpotifyCatalogue::findBestMatch(QString title, QString artist)
{
    const QString primary = primaryArtist(artist);
    const QString lowerPrimary = primary.toLower();
    const QStringList queries{quotedQueryTerm(QStringLiteral("track"), title) + QLatin1Char(' ')
                                  + quotedQueryTerm(QStringLiteral("artist"), primary),
                              title + QLatin1Char(' ') + primary};
    for (const QString &query : queries) {
        boost::json::object answer;
        try {
            auto fetch = m_api.getJson(searchAddress(query, QStringLiteral("track"), 5));
            answer = co_await std::move(fetch);
        } catch (const SpotifyApiError &) {
            co_return std::nullopt;
        }
        const QList<const boost::json::object *> items = objectElements(answer, "tracks", "items");
        if (items.isEmpty())
            continue;
        const boost::json::object *chosen = items.first();
        for (const boost::json::object *item : items) {
            bool byPrimary = false;
            for (const boost::json::object *itemArtist : objectElements(*item, "artists")) {
                const QString name = lowerName(*itemArtist);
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
        if (ReplyJson::has(*item, "id"))
            candidates.append(item);
    }
    if (candidates.isEmpty())
        co_return std::nullopt;
    const QString wanted = name.toLower();
    for (const boost::json::object *candidate : std::as_const(candidates)) {
        if (lowerName(*candidate) == wanted)
            co_return parseSpotifyArtist(*candidate);
    }
    co_return parseSpotifyArtist(*candidates.first());
}

QCoro::Task<QList<Collection>> SpotifyCatalogue::artistReleases(QString artistId, QString includeGroups)
{
    const QString base = artistPath(artistId) + QStringLiteral("/albums?include_groups=") + includeGroups
        + QStringLiteral("&limit=");
    for (int size : SearchPageSizes) {
        boost::json::object answer;
        try {
            auto fetch = m_api.getJson(base + QString::number(size));
            answer = co_await std::move(fetch);
        } catch (const SpotifyLimitError &) {
            continue;
        } catch (const SpotifyApiError &) {
            co_return QList<Collection>();
        }
        QList<Collection> releases;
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
    try {
        auto fetch = m_api.getJson(artistPath(artistId) + QStringLiteral("/top-tracks?market=from_token"));
        answer = co_await std::move(fetch);
    } catch (const SpotifyApiError &) {
        co_return QList<Track>();
    }
    QList<Track> tracks;
    for (const boost::json::object *item : objectElements(answer, "tracks")) {
        if (std::optional<Track> track = parseSpotifyTrack(*item))
            tracks.append(std::move(*track));
    }
    co_return tracks;
}

QCoro::Task<Artist> SpotifyCatalogue::fetchArtist(QString artistId)
{
    auto fetch = m_api.getJson(artistPath(artistId));
    const boost::json::object answer = co_await std::move(fetch);
    co_return parseSpotifyArtist(answer);
}
