/*
 * Runs a Player inside a full AppComposition and checks what reaches the settings file and the
 * listening history. Rig builds the composition over a temporary folder, passes the Player in with
 * fakes for the services around it, and keeps plain pointers to the parts a test drives. A test
 * acts on the player, moves the shared ManualClock forward, then reads the result from disk or
 * from the store. Time passes through that clock alone, so a save or the end of a song falls at an
 * exact moment.
 */
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "app/store/app_settings.h"
#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "support/fakes/store/fake_store_services.h"
#include "services/stats/listen_history.h"
#include "app/performance/quality_model_interface.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "spotify/auth/spotify_account.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QTest>

// The Player as the store holds it: its volume reaches settings.json once per burst and its listen
// reports reach the listening history.
class PlayerStoreTest : public QObject
{
    Q_OBJECT

    struct Rig {
        TempAppData appData;
        // Must stay below appData, whose path it reads: members are built in declaration order and
        // destroyed in reverse. That order also takes the composition down while the clock and the
        // folder still exist.
        AppDataFolder folder{appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'p')})};
        ManualClock clock;
        Player *player = nullptr;
        FakeAudioEngine *engine = nullptr;
        std::unique_ptr<AppComposition> app;
        AppStore *store = nullptr;

        Rig()
        {
            QDir().mkpath(appData.appFolder());
            auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
            // Taken before the move below empties fakeEngine. The Player then owns the engine and
            // the composition receives the Player, so both plain pointers are good only while app
            // lives.
            engine = fakeEngine.get();
            auto made = std::make_unique<Player>(clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
            player = made.get();
            auto account = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                            SpotifySettings::fromEnvironment(), clock);
            AppOverrides overrides;
            overrides.player = std::move(made);
            overrides.spotifyAccount = std::move(account);
            overrides.quality = std::make_unique<FakeQualityModel>();
            overrides.spotifyClient = std::make_unique<FakeSpotifyClient>();
            overrides.recommendationEngine = [](const AppDataFolder &, ListenHistory &, MetadataService &) {
                return std::make_unique<FakeRecommendationEngine>();
            };
            overrides.accountSession = std::make_unique<FakeAccountSession>();
            overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
            app = std::make_unique<AppComposition>(folder, boost::json::object(), clock, std::move(overrides));
            store = &app->store();
        }

    };

private Q_SLOTS:
    void volumeBurstIsSavedOnce()
    {
        Rig rig;
        int writes = 0;
        QString last;
        for (int step = 1; step <= 10; ++step) {
            rig.player->setVolume(0.05 * step);
            rig.clock.advance(20);
            // Reading after each 20 ms step catches a save in the middle of the burst. An empty
            // object doesn't count as a write, and neither does text equal to the last one seen.
            const boost::json::object file = readJsonFile(rig.folder, AppSettings::FileName);
            const QString text = QString::fromStdString(boost::json::serialize(file));
            if (!file.empty() && text != last) {
                ++writes;
                last = text;
            }
        }
        QCOMPARE(writes, 0);
        // The last step set 0.05 * 10 = 0.5. One full delay after the burst, that final value must
        // be on disk and no save may be left pending.
        rig.clock.advance(SettingsStore::VolumeSaveDelayMs);
        const boost::json::object file = readJsonFile(rig.folder, AppSettings::FileName);
        QCOMPARE(file.at("volume").to_number<double>(), 0.5);
        QCOMPARE(file.at("volume_unmuted").to_number<double>(), 0.5);
        QCOMPARE(rig.engine->level(), 0.5);
        QVERIFY(!rig.store->settingsSavePending());
    }

    void listensReachTheHistory()
    {
        Rig rig;
        Track first;
        first.id = QStringLiteral("a1");
        first.title = QStringLiteral("First");
        first.artist = QStringLiteral("Someone");
        first.duration = 40;
        Track second = first;
        second.id = QStringLiteral("a2");
        second.title = QStringLiteral("Second");
        // The file's 40000 ms match the catalogue's 40 seconds, so the song ends by itself at that
        // point.
        rig.engine->setFileDuration(FakeSongFiles::pathFor("a1"), 40000);
        rig.player->play(first, QList<Track>({first, second}), 0);
        // 45 seconds cover the whole first song and about five of the second. One event is
        // expected, because the second song's listen is still running.
        rig.clock.advance(45000);
        const QList<ListenEvent> &events = rig.store->listenHistory().events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().track.id, QStringLiteral("a1"));
        QCOMPARE(events.first().ms, 40000);
        QVERIFY(events.first().end);
        QCOMPARE(rig.player->currentTrackId(), QStringLiteral("a2"));
    }
};

QTEST_GUILESS_MAIN(PlayerStoreTest)
#include "player_store_test.moc"
