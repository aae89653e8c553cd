#include "support/store_fixture.h"

#include "account/security/security_state.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "app/store/app_settings.h"
#include "platform/protect/data_protector.h"
#include "services/audius/audius_client.h"
#include "spotify/auth/spotify_account.h"

#include <QCoroTask>
#include <QDir>

StoreFixture::StoreFixture()
    : folder(appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 's')}))
{
    QDir().mkpath(appData.appFolder());
    reload();
}

StoreFixture::~StoreFixture() = default;

AppStore &StoreFixture::reload()
{
    return startWith(readJsonFile(folder, AppSettings::FileName));
}

AppStore &StoreFixture::startPastGates()
{
    boost::json::object settings;
    settings["welcomed"] = true;
    settings["user_email"] = "mira@gmail.com";
    settings["legal_version"] = 1;
    settings["seen_version"] = "1.1.2";
    AppStore &store = startWith(settings);
    if (!QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))))
        qWarning("the password was not set");
    return store;
}

AppStore &StoreFixture::startWith(const boost::json::object &settings)
{
    m_store.reset();
    const AppSettings stored = AppSettings::fromJson(settings);
    auto newPlayer = std::make_unique<FakePlayer>();
    newPlayer->setVolume(stored.volume);
    newPlayer->setUnmutedVolume(stored.volumeUnmuted);
    player = newPlayer.get();
    auto newQuality = std::make_unique<FakeQualityModel>();
    if (stored.quality)
        newQuality->setMode(*stored.quality);
    newQuality->setPromptAnswered(stored.qualityPromptAnswered);
    quality = newQuality.get();
    // Not signed in: the token file is empty and nothing is loaded.
    auto newAccount = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                       SpotifySettings::fromEnvironment(), clock);
    spotifyAccount = newAccount.get();

    AppStoreServices services;
    services.spotifyClient = [this](SpotifyAccount *) {
        auto client = std::make_unique<FakeSpotifyClient>();
        spotifyClient = client.get();
        return client;
    };
    if (fakeEngine) {
        services.recommendationEngine = [this](const AppDataFolder &, ListenHistory &, MetadataService &) {
            auto made = std::make_unique<FakeRecommendationEngine>();
            engine = made.get();
            return made;
        };
    }
    services.recommendationSources = [this] { return recommendationSources.sources(); };
    services.accountSession = [this](const AppDataFolder &) {
        auto made = std::make_unique<FakeAccountSession>();
        session = made.get();
        return made;
    };
    services.librarySync = [this](AccountSessionInterface *, const AppDataFolder &, AppStore &) {
        auto made = std::make_unique<FakeLibrarySync>();
        sync = made.get();
        return made;
    };
    if (fakeAudius) {
        services.audiusReleases = [this]() {
            auto made = std::make_unique<FakeAudiusReleases>();
            audius = made.get();
            return made;
        };
    }
    engine = nullptr;
    audius = nullptr;
    // Its time-outs run on real time: it talks to real (loopback) servers.
    auto audiusClient = std::make_unique<AudiusClient>(Clock::system());
    m_store = std::make_unique<AppStore>(folder, std::move(audiusClient), std::move(newPlayer), std::move(newQuality), std::move(newAccount),
                                         settings, std::move(services), clock);
    return *m_store;
}

boost::json::object StoreFixture::file(const QString &name) const
{
    return readJsonFile(folder, name);
}

QString StoreFixture::fileText(const QString &name) const
{
    return QString::fromStdString(JsonFields::compact(file(name)));
}
