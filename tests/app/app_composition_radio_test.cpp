#include "app/startup/app_composition.h"
#include "app/store/app_store.h"
#include "player/player.h"
#include "services/audius/audius_client.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/fakes/metadata_fakes.h"
#include "support/temp_app_data.h"

#include <QTest>

// The start-up's wiring of the Player to the store's song radio, against the local fakes.
class AppCompositionRadioTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void radiosReachThePlayersQueue()
    {
        TempAppData appData;
        FakeAudius audius;
        audius.exportEnvironment();
        // The played song's lyrics are looked up too.
        FakeLrclib lyrics;
        lyrics.exportEnvironment();
        MetadataFakes metadata;
        std::unique_ptr<AppComposition> app = QCoro::waitFor(AppComposition::bootstrap());
        AppStore *store = &app->store();
        Player *player = app->realPlayer();
        QVERIFY(player);
        QVERIFY(player->autoplay());
        const QStringList ids = audius.trackIds();
        const Track seed = AudiusClient::parseAudiusTrack(audius.trackObject(ids.first()));

        // Autoplay: the last song of the queue asks for a 12-song radio of itself.
        QCoro::waitFor(player->play(seed, QList<Track>{seed}));
        QTRY_VERIFY_WITH_TIMEOUT(player->queueLength() > 1, 20000);
        QVERIFY(player->queueLength() <= 1 + 12);
        for (const Track &song : player->upcoming())
            QVERIFY(player->isAutoAdded(song.id));
        for (const Track &song : player->upcoming())
            QVERIFY(!song.sameSong(seed));

        // The song menu's radio joins the queue by itself, even with autoplay off.
        player->setAutoplay(false);
        const Track other = AudiusClient::parseAudiusTrack(audius.trackObject(ids.last()));
        QCoro::waitFor(store->startSongRadio(other));
        QCOMPARE(player->queue().first().id, other.id);
        QVERIFY(player->queueLength() > 1);
        for (const Track &song : player->upcoming())
            QVERIFY(player->isAutoAdded(song.id));
        player->stop();
    }
};

QTEST_MAIN(AppCompositionRadioTest)
#include "app_composition_radio_test.moc"
