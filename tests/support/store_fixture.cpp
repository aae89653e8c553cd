/*
 * Runs the app's composition over a temporary data folder, with fakes in place of the player, the
 * account session, the library sync and other services. Every start goes through startWith(),
 * which drops the running app, builds new fakes from the given settings and hands them over as
 * overrides. The fixture keeps plain pointers to the fakes so tests can steer them, while the
 * overrides own them. Pointers and store references taken before a restart must not be used after
 * it.
 */
#include "support/store_fixture.h"

#include "account/security/security_state.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "app/store/app_settings.h"
#include "platform/protect/data_protector.h"
#include "platform/audio/audio_outputs_interface.h"
#include "services/audius/audius_client.h"
#include "spotify/auth/spotify_account.h"

#include <QCoroTask>
#include <QDir>

#include <boost/json/serialize.hpp>

StoreFixture::StoreFixture()
    : folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 's')}))
{
    // The folder has to exist before the first start reads from it.
    QDir().mkpath(appData.appFolder());
    reload();
}

StoreFixture::~StoreFixture() = default;


AppStore &StoreFixture::reload()
{
    // Reads the settings from disk again, so the new store starts from what was last saved there,
    // as after an app restart.
    return startWith(readJsonFile(folder, AppSettings::FileName));
}

boost::json::object StoreFixture::pastGatesSettings()
{
    boost::json::object settings;
    settings["welcomed"] = true;
    settings["user_email"] = "mira@gmail.com";
    settings["legal_version"] = 1;
    settings["seen_version"] = "1.1.2";
    return settings;
}

AppStore &StoreFixture::startPastGates()
{
    return startPastGates(pastGatesSettings());
}

AppStore &StoreFixture::startPastGates(const boost::json::object &settings)
{
    AppStore &store = startWith(settings);
    // The password goes in through the running store rather than the settings, and the wait turns
    // the event loop until that task is done. A failure is only logged, and the store is returned
    // all the same.
    if (!QCoro::waitFor(store.securityState().setPassword(Password)))
        qWarning("the password was not set");
    return store;
}

bool StoreFixture::linkSpotify()
{
    boost::json::object map;
    map["access_token"] = "access";
    map["refresh_token"] = "refresh";
    // One hour ahead on the fixture's clock, in milliseconds: at 5000 it is 3605000. Advancing
    // that clock past it makes the token expired.
    map["expires_at"] = clock.nowMs() + 3600 * 1000;
    map["scope"] = SpotifyAccount::requestedScopes().toStdString();
    folder.protectedFile(SpotifyAccount::tokenFileName()).writeText(QString::fromStdString(boost::json::serialize(map)));
    // The account was built without loading anything, so the file just written takes effect only
    // through this call.
    QCoro::waitFor(spotifyAccount->loadStoredTokens());
    return spotifyAccount->isConnected();
}

AppStore &StoreFixture::startWith(const boost::json::object &settings)
{
    // The old app goes before anything new is made, so two never work on the same folder at once.
    m_app.reset();
    const AppSettings stored = AppSettings::fromJson(settings);
    AppOverrides overrides;
    auto newPlayer = std::make_unique<FakePlayer>();
    // The fake player is given the stored volumes here, before the app is built around it.
    newPlayer->setVolume(stored.volume);
    newPlayer->setUnmutedVolume(stored.volumeUnmuted);
    // Taken before the move below, which leaves newPlayer empty; the other fakes follow the same
    // order.
    player = newPlayer.get();
    overrides.player = std::move(newPlayer);
    auto newQuality = std::make_unique<FakeQualityModel>();
    if (stored.quality)
        newQuality->setMode(*stored.quality);
    newQuality->setPromptAnswered(stored.qualityPromptAnswered);
    quality = newQuality.get();
    overrides.quality = std::move(newQuality);
    // Not signed in: the token file is empty and nothing is loaded.
    auto newAccount = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                       SpotifySettings::fromEnvironment(), clock);
    spotifyAccount = newAccount.get();
    overrides.spotifyAccount = std::move(newAccount);
    auto client = std::make_unique<FakeSpotifyClient>();
    spotifyClient = client.get();
    overrides.spotifyClient = std::move(client);
    // Stays null until the app calls the factory, and for good when fakeEngine is off, so tests
    // must check the flag before using it.
    engine = nullptr;
    if (fakeEngine) {
        overrides.recommendationEngine = [this](const AppDataFolder &, ListenHistory &, MetadataService &) {
            auto made = std::make_unique<FakeRecommendationEngine>();
            engine = made.get();
            return made;
        };
    }
    // Asks the fixture's sources at the time of the call, so it captures the fixture and not a
    // copy of them.
    overrides.recommendationSources = [this] { return recommendationSources.sources(); };
    auto newSession = std::make_unique<FakeAccountSession>();
    session = newSession.get();
    overrides.accountSession = std::move(newSession);
    overrides.librarySync = [this](AccountSessionInterface &, LibrarySnapshot &) {
        auto made = std::make_unique<FakeLibrarySync>();
        sync = made.get();
        return made;
    };
    // Cleared first, so a restart without the fake does not keep a pointer to the last one.
    audius = nullptr;
    if (fakeAudius) {
        auto made = std::make_unique<FakeAudiusReleases>();
        audius = made.get();
        overrides.audiusReleases = std::move(made);
    }
    if (makeAudioOutputs)
        overrides.audioOutputs = makeAudioOutputs();
    // Its time-outs run on real time: it talks to real (loopback) servers.
    overrides.audius = std::make_unique<AudiusClient>(Clock::system());
    m_app = std::make_unique<AppComposition>(folder, settings, clock, std::move(overrides));
    return m_app->store();
}

boost::json::object StoreFixture::file(const QString &name) const
{
    // Read from disk on each call, so it shows what has been saved and not what the store holds in
    // memory.
    return readJsonFile(folder, name);
}

QString StoreFixture::fileText(const QString &name) const
{
    return QString::fromStdString(JsonFields::compact(file(name)));
}
