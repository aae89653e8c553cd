#pragma once

#include "services/recommendations/recommendation_sources.h"

#include <functional>
#include <memory>

class AccountSessionInterface;
class AppDataFolder;
class AppStore;
class AudiusReleaseSource;
class LibrarySyncInterface;
class ListenHistory;
class MetadataService;
class RecommendationEngineInterface;
class SpotifyAccount;
class SpotifyClientInterface;

// How the store makes the services it creates on first use. Each is made at most once and kept
// until the process ends; a missing maker means the service does not exist in this build (tests
// give fakes).
struct AppStoreServices
{
    std::function<std::unique_ptr<SpotifyClientInterface>(SpotifyAccount *)> spotifyClient;
    // Without a maker the store makes the real RecommendationEngine on its recommendation sources.
    std::function<std::unique_ptr<RecommendationEngineInterface>(const AppDataFolder &, ListenHistory &, MetadataService &)>
        recommendationEngine;
    // The lookups of the mix, the Explore feeds and song radio; by default the store's metadata
    // service, Audius client and Spotify search.
    std::function<RecommendationSources()> recommendationSources;
    // Without a maker the store makes the real AccountSession on the account server.
    std::function<std::unique_ptr<AccountSessionInterface>(const AppDataFolder &)> accountSession;
    std::function<std::unique_ptr<LibrarySyncInterface>(AccountSessionInterface *, const AppDataFolder &, AppStore &)> librarySync;
    // Audius as the release feed asks it; by default the shared web client.
    std::function<std::unique_ptr<AudiusReleaseSource>()> audiusReleases;
};
