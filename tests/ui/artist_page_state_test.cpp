// An artist page's state over the app's store and the fake catalogue: it shows the entry while
// loading and the artist once loaded, fails with its sentence and tries again, plays and shuffles
// the top songs, follows and unfollows for good, opens suggestions, and plays the latest release.

#include "app/store/following_store.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/metadata_fakes.h"
#include "support/store_fixture.h"
#include "ui/artist/artist_page_loader.h"
#include "ui/artist/artist_page_state.h"
#include "ui/artist/latest_release_player.h"
#include "ui/artist/related_artist_opener.h"

#include <QSet>
#include <QTest>

namespace {

NavEntryRecord audiusEntry(const QString &id, const QString &name)
{
    return NavEntryRecord(NavEntry(ArtistNavEntry{id, name, QColor(0x336699), QStringLiteral("audius")}));
}

QStringList idsOf(const QList<Track> &tracks)
{
    QStringList ids;
    for (const Track &track : tracks)
        ids << track.id;
    return ids;
}

} // namespace

class ArtistPageStateTest : public QObject
{
    Q_OBJECT

    void openLumenTide(ArtistPageState &page)
    {
        page.setLoader(m_loader.get());
        page.setEntry(audiusEntry(QStringLiteral("nV3kq"), QStringLiteral("Lumen Tide")));
    }

private Q_SLOTS:
    void init()
    {
        m_audius = std::make_unique<FakeAudius>();
        m_audius->exportEnvironment();
        m_metadata = std::make_unique<MetadataFakes>();
        m_fixture = std::make_unique<StoreFixture>();
        m_loader = std::make_unique<ArtistPageLoader>(&m_fixture->store());
    }

    void cleanup()
    {
        m_loader.reset();
        m_fixture.reset();
        m_metadata.reset();
        m_audius.reset();
    }

    void theEntryShowsUntilTheArtistIsThere()
    {
        ArtistPageState page;
        openLumenTide(page);
        QCOMPARE(page.status(), ArtistPageState::Status::Loading);
        QCOMPARE(page.name(), QStringLiteral("Lumen Tide"));
        QVERIFY(!page.verified());
        QVERIFY(page.stats().isEmpty());
        QCOMPARE(page.topTrackCount(), 0);
        QCOMPARE(page.colour(), QColor(0x336699));

        QVERIFY(QTest::qWaitFor([&] { return page.status() == ArtistPageState::Status::Ready; }, 10000));
        QVERIFY(page.verified());
        QCOMPARE(page.stats().first(), QStringLiteral("48K followers"));
        QVERIFY(page.stats().contains(QStringLiteral("Lisbon")));
        QVERIFY(page.topTrackCount() > 0);
        QVERIFY(page.hasLatestRelease());
        // The extras follow once the artist is known: Audius's own suggestions, its own bio.
        QVERIFY(QTest::qWaitFor([&] { return page.extrasReady(); }, 10000));
        QCOMPARE(page.relatedArtists().size(), 2);
        QCOMPARE(page.aboutBio(), QStringLiteral("Late-night synths from the harbour."));
        QVERIFY(page.aboutWikiAddress().isEmpty());
        QCOMPARE(page.about().chips.last().value, QStringLiteral("Not yet"));

        // A second page of the same artist shows at once.
        const int requests = m_audius->server().requestCount();
        ArtistPageState again;
        openLumenTide(again);
        QCOMPARE(again.status(), ArtistPageState::Status::Ready);
        QVERIFY(again.extrasReady());
        QCOMPARE(m_audius->server().requestCount(), requests);
    }

    void aFailureSaysSoAndTriesAgain()
    {
        m_audius->server().route("GET", QStringLiteral("/v1/users/nV3kq"), FakeServer::Response::json("{}", 503));
        ArtistPageState page;
        openLumenTide(page);
        QVERIFY(QTest::qWaitFor([&] { return page.status() == ArtistPageState::Status::Failed; }, 10000));
        QCOMPARE(page.errorText(), QStringLiteral("Couldn’t load Lumen Tide. Check your connection."));
        QVERIFY(!page.extrasReady());

        m_audius->server().route("GET", QStringLiteral("/v1/users/nV3kq"), [](const FakeServer::Request &) {
            return FakeServer::Response::json(R"({"data": {"id": "nV3kq", "name": "Lumen Tide", "handle": "lumentide"}})");
        });
        page.retry();
        QCOMPARE(page.status(), ArtistPageState::Status::Loading);
        QVERIFY(QTest::qWaitFor([&] { return page.status() == ArtistPageState::Status::Ready; }, 10000));
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/users/nV3kq")), 2);
        QVERIFY(QTest::qWaitFor([&] { return page.extrasReady(); }, 10000));
    }

    void playAndShuffleQueueEveryTopSong()
    {
        ArtistPageState page;
        openLumenTide(page);
        QVERIFY(QTest::qWaitFor([&] { return page.status() == ArtistPageState::Status::Ready; }, 10000));
        const QStringList topIds = idsOf(page.topTrackList());
        QVERIFY(topIds.size() >= 2);
        FakePlayer &player = *m_fixture->player;

        page.playTopTracks(false);
        QCOMPARE(idsOf(player.queue()), topIds);
        QCOMPARE(player.plays.last().id, topIds.first());
        QCOMPARE(player.lastIndex, std::optional<int>(0));

        // A tile plays the whole list from its song, the current one too.
        page.playTopTrack(1);
        page.playTopTrack(1);
        QCOMPARE(player.plays.size(), 3);
        QCOMPARE(player.plays.last().id, topIds.at(1));
        QCOMPARE(player.lastIndex, std::optional<int>(1));
        QCOMPARE(idsOf(player.queue()), topIds);

        // Shuffle plays every song once, from the first of its own order.
        page.playTopTracks(true);
        const QStringList shuffled = idsOf(player.queue());
        QCOMPARE(QSet<QString>(shuffled.begin(), shuffled.end()), QSet<QString>(topIds.begin(), topIds.end()));
        QCOMPARE(shuffled.size(), topIds.size());
        QCOMPARE(player.plays.last().id, shuffled.first());
        QCOMPARE(player.lastIndex, std::optional<int>(0));

        // Nothing to play while loading.
        ArtistPageState loading;
        loading.setLoader(m_loader.get());
        loading.setEntry(audiusEntry(QStringLiteral("x7Pq2"), QStringLiteral("Marrow & Moss")));
        const int plays = int(player.plays.size());
        loading.playTopTracks(false);
        loading.playTopTracks(true);
        QCOMPARE(int(player.plays.size()), plays);
        // Nothing left on its way when the test's services go.
        QVERIFY(QTest::qWaitFor([&] { return page.extrasReady() && loading.extrasReady(); }, 10000));
    }

    void followingLastsAcrossStarts()
    {
        {
            ArtistPageState page;
            openLumenTide(page);
            // It works before the artist is there, with the entry's name.
            QVERIFY(!page.following());
            page.toggleFollow();
            QVERIFY(page.following());
            const FollowedArtist followed = m_fixture->store().followingStore().artists().first();
            QCOMPARE(followed.name, QStringLiteral("Lumen Tide"));
            QCOMPARE(followed.source, QStringLiteral("audius"));
            // The next start replaces these services: nothing may be on its way to them then.
            QVERIFY(QTest::qWaitFor([&] { return page.extrasReady(); }, 10000));
        }
        m_loader.reset();
        m_fixture->reload();
        m_loader = std::make_unique<ArtistPageLoader>(&m_fixture->store());
        ArtistPageState page;
        openLumenTide(page);
        QVERIFY(page.following());
        QVERIFY(m_fixture->store().followingStore().isFollowing(QStringLiteral("audius"), QStringLiteral("nV3kq")));

        QVERIFY(QTest::qWaitFor([&] { return page.status() == ArtistPageState::Status::Ready; }, 10000));
        page.toggleFollow();
        QVERIFY(!page.following());
        QVERIFY(QTest::qWaitFor([&] { return page.extrasReady(); }, 10000));
        m_loader.reset();
        m_fixture->reload();
        QVERIFY(!m_fixture->store().followingStore().isFollowing(QStringLiteral("audius"), QStringLiteral("nV3kq")));
        QCOMPARE(m_fixture->store().followingStore().artistCount(), 0);
    }

    void suggestionsOpenTheirArtistOrASearch()
    {
        AppStore &store = m_fixture->store();
        RelatedArtistOpener opener;
        opener.setStore(&store);

        // With an id: its page at once, in the colour it is given.
        opener.open(QStringLiteral("Marrow & Moss"), QStringLiteral("x7Pq2"), QStringLiteral("audius"), QColor(0x72A08B),
                    QVariant::fromValue(QPointF(10, 20)));
        QCOMPARE(store.topEntry().key(), QStringLiteral("artist:audius:x7Pq2"));
        QCOMPARE(store.topEntry().colourValue().value<QColor>(), QColor(0x72A08B));
        QVERIFY(!opener.busy());

        // Named only, Spotify not linked: a search of the name on Explore, not remembered.
        opener.open(QStringLiteral("Glass Harbour"), QString(), QString(), QColor(0x72A08B), QVariant());
        QVERIFY(QTest::qWaitFor([&] { return !opener.busy(); }, 5000));
        QCOMPARE(store.query(), QStringLiteral("Glass Harbour"));
        QCOMPARE(store.navDepth(), 0);
        QVERIFY(!store.recentSearches().contains(QStringLiteral("Glass Harbour")));
    }

    void theLatestReleasePlaysAndIsNeverLeftBusy()
    {
        AppStore &store = m_fixture->store();
        LatestReleasePlayer player;
        player.setStore(&store);
        Collection album;
        album.id = QStringLiteral("AlB1x");
        album.name = QStringLiteral("Harbour Lights");
        album.isAlbum = true;
        player.play(album);
        QVERIFY(player.busy());
        // A second press while it loads does nothing.
        player.play(album);
        QVERIFY(QTest::qWaitFor([&] { return !player.busy(); }, 10000));
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/playlists/AlB1x/tracks")), 1);
        QCOMPARE(idsOf(m_fixture->player->queue()), (QStringList{"D7KyD", "q3xWm", "L0pZa"}));

        // One that will not load stops being busy, quietly.
        Collection missing = album;
        missing.id = QStringLiteral("nothing");
        const int plays = int(m_fixture->player->plays.size());
        player.play(missing);
        QVERIFY(QTest::qWaitFor([&] { return !player.busy(); }, 10000));
        QCOMPARE(int(m_fixture->player->plays.size()), plays);
    }

private:
    std::unique_ptr<FakeAudius> m_audius;
    std::unique_ptr<MetadataFakes> m_metadata;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<ArtistPageLoader> m_loader;
};

QTEST_MAIN(ArtistPageStateTest)
#include "artist_page_state_test.moc"
