#pragma once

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
    std::function<std::unique_ptr<RecommendationEngineInterface>(const AppDataFolder &, ListenHistory &, MetadataService &)>
        recommendationEngine;
    // Without a maker the store makes the real AccountSession on the account server.
    std::function<std::unique_ptr<AccountSessionInterface>(const AppDataFolder &)> accountSession;
    std::function<std::unique_ptr<LibrarySyncInterface>(AccountSessionInterface *, const AppDataFolder &, AppStore &)> librarySync;
    // Audius as the release feed asks it; by default the shared web client.
    std::function<std::unique_ptr<AudiusReleaseSource>()> audiusReleases;
};
