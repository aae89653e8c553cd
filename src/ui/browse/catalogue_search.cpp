#include "ui/browse/catalogue_search.h"

#include "app/store/app_store.h"
#include "core/net/quoted_query_term.h"
#include "services/audius/audius_client.h"
#include "spotify/library/spotify_client_interface.h"

#include <exception>
#include <stdexcept>

QString CatalogueSearch::spotifyQuery(const QString &text)
{
    return quotedQueryPhrase(text);
}

QCoro::Task<QList<Track>> CatalogueSearch::run(AppStore &store, QString query)
{
    AudiusClient *audius = store.audiusClient();
    SpotifyClientInterface *spotify = store.spotifyUsable() ? store.spotifyClient() : nullptr;
    if (!spotify) {
        if (!audius)
            throw std::runtime_error("No music catalogue to search.");
        co_return co_await audius->searchAudiusTracks(query, AudiusLimit);
    }

    // Both requests are under way before either is awaited.
    std::optional<QCoro::Task<QList<Track>>> spotifySearch;
    std::optional<QCoro::Task<QList<Track>>> audiusSearch;
    std::exception_ptr failure;
    try {
        spotifySearch.emplace(spotify->searchTracks(spotifyQuery(query)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (audius)
        audiusSearch.emplace(audius->searchAudiusTracks(query, AudiusLimit));

    QList<Track> found;
    if (spotifySearch) {
        try {
            found = co_await std::move(*spotifySearch);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (audiusSearch) {
        try {
            found += co_await std::move(*audiusSearch);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (found.isEmpty() && failure)
        std::rethrow_exception(failure);
    co_return found;
}
