/*
 * run() asks one or two services and gathers their songs in one Result. With Spotify in use, each
 * side's exception is kept as a pointer instead of ending the search, and only after both have
 * finished is it decided whether to rethrow one or to turn it into a sentence through
 * failureSentence().
 */
#include "ui/browse/catalogue_search.h"

#include "app/store/app_store.h"
#include "core/net/http_error.h"
#include "core/net/quoted_query_term.h"
#include "services/audius/audius_client.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/library/spotify_client_interface.h"

#include <optional>
#include <stdexcept>

QString CatalogueSearch::spotifyQuery(const QString &text)
{
    return quotedQueryPhrase(text);
}

// Rethrowing is how the type behind the pointer is found, so `failure` must hold an exception. A
// known error with an empty message leaves its handler and gets the general sentence, as does any
// other type.
QString CatalogueSearch::failureSentence(const std::exception_ptr &failure, const QString &service)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SpotifyApiError &error) {
        if (!error.message().isEmpty())
            return error.message();
    } catch (const HttpError &error) {
        if (!error.userMessage().isEmpty())
            return error.userMessage();
    } catch (...) {
    }
    return QStringLiteral("Couldn\u2019t search %1 right now. Try again.").arg(service);
}

QCoro::Task<CatalogueSearch::Result> CatalogueSearch::run(AppStore &store, QString query)
{
    AudiusClient *audius = store.audiusClient();
    SpotifyClientInterface *spotify = store.spotifyUsable() ? store.spotifyClient() : nullptr;
    Result result;
    if (!spotify) {
        if (!audius)
            throw std::runtime_error("No music catalogue to search.");
        result.tracks = co_await audius->searchAudiusTracks(query, AudiusLimit);
        co_return result;
    }

    // Both requests are under way before either is awaited.
    std::optional<QCoro::Task<QList<Track>>> spotifySearch;
    std::optional<QCoro::Task<QList<Track>>> audiusSearch;
    std::exception_ptr spotifyFailure;
    std::exception_ptr audiusFailure;
    try {
        spotifySearch.emplace(spotify->searchTracks(spotifyQuery(query)));
    } catch (...) {
        spotifyFailure = std::current_exception();
    }
    if (audius)
        audiusSearch.emplace(audius->searchAudiusTracks(query, AudiusLimit));

    // Spotify is awaited first, so its songs lead the list even when Audius answers sooner.
    if (spotifySearch) {
        try {
            result.tracks = co_await std::move(*spotifySearch);
        } catch (...) {
            spotifyFailure = std::current_exception();
        }
    }
    if (audiusSearch) {
        try {
            result.tracks += co_await std::move(*audiusSearch);
        } catch (...) {
            audiusFailure = std::current_exception();
        }
    }
    // If Spotify fails and Audius finds nothing, Spotify's error is rethrown; if Audius finds 3
    // songs, those 3 are returned with one failure beside them. When both fail, Spotify's error is
    // the one thrown.
    if (result.tracks.isEmpty() && (spotifyFailure || audiusFailure))
        std::rethrow_exception(spotifyFailure ? spotifyFailure : audiusFailure);
    if (spotifyFailure)
        result.failures.append({QStringLiteral("Spotify"), failureSentence(spotifyFailure, QStringLiteral("Spotify"))});
    if (audiusFailure)
        result.failures.append({QStringLiteral("Audius"), failureSentence(audiusFailure, QStringLiteral("Audius"))});
    co_return result;
}
