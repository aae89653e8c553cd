#pragma once

#include "core/appdata/app_data_folder.h"
#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "support/manual_clock.h"
#include "support/fakes/recommendations/fake_recommendation_sources.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/temp_app_data.h"

#include <boost/json/object.hpp>

#include <functional>
#include <memory>

// The app composed on a temporary app data folder with a fixed protection key, a ManualClock and
// fake services it can reach through the pointers below. reload() composes it again on the same
// files, as the next start would.
class StoreFixture
{
public:
    StoreFixture();
    ~StoreFixture();

    AppStore &store() { return m_app->store(); }
    AppComposition &app() { return *m_app; }
    AppStore &reload();
    // Builds the store from the given settings.json content instead of the file.
    AppStore &startWith(const boost::json::object &settings);
    // The settings of a user past every gate: welcomed, with an address, the terms accepted and
    // this version's What's new seen.
    static boost::json::object pastGatesSettings();
    // A store past every gate: those settings (or the given ones), a password, unlocked.
    AppStore &startPastGates();
    AppStore &startPastGates(const boost::json::object &settings);
    static inline const QString Password = QStringLiteral("correct horse battery");
    // Links Spotify with a token map good for an hour, loaded as the next start would; the profile
    // fetch that follows goes where TALLOWEN_SPOTIFY_API_URL points. Whether it is linked then.
    bool linkSpotify();

    // settings.json and the other state files as they are on disk now.
    boost::json::object file(const QString &name) const;
    QString fileText(const QString &name) const;

    TempAppData appData;
    AppDataFolder folder;
    ManualClock clock;

    // The services of the current store (replaced by reload()).
    FakePlayer *player = nullptr;
    FakeQualityModel *quality = nullptr;
    SpotifyAccount *spotifyAccount = nullptr;
    FakeSpotifyClient *spotifyClient = nullptr;
    FakeRecommendationEngine *engine = nullptr;
    FakeAccountSession *session = nullptr;
    FakeLibrarySync *sync = nullptr;
    FakeAudiusReleases *audius = nullptr;

    // Set before (re)loading: false gives the store the real Audius client's release source
    // (point it at a FakeAudius first).
    bool fakeAudius = true;
    // Set before (re)loading: false lets the store make the real RecommendationEngine.
    bool fakeEngine = true;
    // Set before (re)loading: the store's sound outputs instead of the real ones on the system bus.
    std::function<std::unique_ptr<AudioOutputsInterface>()> makeAudioOutputs;
    // What the store's mix, feeds and song radio ask.
    FakeRecommendationSources recommendationSources;

private:
    std::unique_ptr<AppComposition> m_app;
};
