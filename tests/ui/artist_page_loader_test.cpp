// The artist pages' loads: one per artist key for the run, shared by every caller (the shell's head
// start and the page), kept after success and forgotten after a failure; the Spotify road's search
// when an artist has no ranked songs; and the extras' sources.

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/metadata_fakes.h"
#include "support/records/test_records.h"
#include "support/store_fixture.h"
#include "support/task_probe.h"
#include "ui/artist/artist_page_loader.h"

#include <QTest>

namespace {

ArtistNavEntry audiusEntry(const QString &id, const QString &name = QStringLiteral("Lumen Tide"))
{
    return ArtistNavEntry{id, name, QColor(0x336699), QStringLiteral("audius")};
}

// Waits on the event loop until the load has settled.
template<typename T>
bool settled(const std::shared_ptr<PendingResult<T>> &load)
{
    return QTest::qWaitFor([&] { return load->isFinished(); }, 10000);
}

Track spotifySong(const QString &id, const QString &title, const QString &artist, const QString &artistId)
{
    return testSong(id, {.title = title, .artist = artist, .artistId = artistId, .source = QStringLiteral("spotify")});
}

} // namespace

class ArtistPageLoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_audius = std::make_unique<FakeAudius>();
        m_audius->exportEnvironment();
        m_metadata = std::make_unique<MetadataFakes>();
        m_fixture = std::make_unique<StoreFixture>();
    }

    void cleanup()
    {
        m_fixture.reset();
        m_metadata.reset();
        m_audius.reset();
    }

    void everyCallerSharesOneLoadPerArtist()
    {
        ArtistPageLoader loader(&m_fixture->store());
        // The shell's head start, then the page while the requests still run.
        loader.prefetch(QStringLiteral("nV3kq"), QStringLiteral("audius"), QStringLiteral("Lumen Tide"));
        const auto page = loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq")));
        QVERIFY(!page->isFinished());
        QCOMPARE(loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq"))), page);
        QVERIFY(settled(page));
        QVERIFY(!page->hasFailed());

        const auto data = QCoro::waitFor(page->wait());
        QCOMPARE(data.artist.name, QStringLiteral("Lumen Tide"));
        QCOMPARE(data.artist.source, QStringLiteral("audius"));
        QVERIFY(!data.topTracks.isEmpty());
        QCOMPARE(data.topTracks.first().title, QStringLiteral("Harbour Lights"));
        QVERIFY(!data.releases.isEmpty());
        const int requests = m_audius->server().requestCount();
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/users/nV3kq")), 1);
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/users/nV3kq/tracks")), 1);

        // Opened again in the same run: there at once, without a request.
        const auto again = loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq"), QStringLiteral("Other name")));
        QCOMPARE(again, page);
        QVERIFY(again->isFinished());
        QCOMPARE(m_audius->server().requestCount(), requests);

        // The extras the same way, and an artist with a bio of its own asks no encyclopedia.
        const auto extras = loader.loadArtistExtras(audiusEntry(QStringLiteral("nV3kq")), data.artist);
        QCOMPARE(loader.loadArtistExtras(audiusEntry(QStringLiteral("nV3kq")), data.artist), extras);
        QVERIFY(settled(extras));
        const ArtistExtras found = QCoro::waitFor(extras->wait());
        QStringList related;
        for (const SimilarArtist &artist : found.related)
            related << artist.id + QLatin1Char('/') + artist.source;
        QCOMPARE(related, (QStringList{"x7Pq2/audius", "Rb9Lw/audius"}));
        QVERIFY(!found.summary);
        QCOMPARE(m_metadata->wikipedia.server().requestCount(), 0);
        QCOMPARE(m_metadata->deezer.server().requestCount(), 0);

        // Another artist is another load.
        const auto other = loader.loadArtistPage(audiusEntry(QStringLiteral("x7Pq2")));
        QVERIFY(other != page);
        QVERIFY(settled(other));
    }

    void aFailedLoadIsForgottenAndEveryHolderHearsOfIt()
    {
        ArtistPageLoader loader(&m_fixture->store());
        m_audius->server().route("GET", QStringLiteral("/v1/users/nV3kq"), FakeServer::Response::json("{}", 500));
        const auto first = loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq")));
        const auto second = loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq")));
        const auto hold = [](std::shared_ptr<ArtistPageLoader::PageLoad> load) -> QCoro::Task<ArtistPageData> {
            co_return co_await load->wait();
        };
        auto firstHolder = startProbe(hold(first));
        auto secondHolder = startProbe(hold(second));
        QVERIFY(QTest::qWaitFor([&] { return firstHolder->done && secondHolder->done; }, 10000));
        QVERIFY(firstHolder->error);
        QVERIFY(secondHolder->error);
        // The other requests of the group ran to their end all the same.
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/users/nV3kq/tracks")), 1);
        QVERIFY(!loader.hasPageLoad(audiusEntry(QStringLiteral("nV3kq")).key()));

        // "Try again" loads afresh; songs that will not load now only leave their section out.
        m_audius->server().route("GET", QStringLiteral("/v1/users/nV3kq"), [](const FakeServer::Request &) {
            return FakeServer::Response::json(R"({"data": {"id": "nV3kq", "name": "Lumen Tide", "handle": "lumentide"}})");
        });
        m_audius->server().route("GET", QStringLiteral("/v1/users/nV3kq/tracks"), FakeServer::Response::json("{}", 500));
        const auto retried = loader.loadArtistPage(audiusEntry(QStringLiteral("nV3kq")));
        QVERIFY(retried != first);
        QVERIFY(settled(retried));
        QVERIFY(!retried->hasFailed());
        QCOMPARE(m_audius->server().requestCount(QStringLiteral("/v1/users/nV3kq")), 2);
        const ArtistPageData data = QCoro::waitFor(retried->wait());
        QCOMPARE(data.artist.name, QStringLiteral("Lumen Tide"));
        QVERIFY(data.topTracks.isEmpty());
        QVERIFY(!data.releases.isEmpty());
    }

    void aSpotifyArtistWithoutRankedSongsGetsItsSearchedSongs()
    {
        FakeSpotifyClient &spotify = *m_fixture->spotifyClient;
        Artist nova;
        nova.id = QStringLiteral("sp1");
        nova.name = QStringLiteral("Nova \"Live\"");
        nova.source = QStringLiteral("spotify");
        spotify.artists.insert(nova.id, nova);
        spotify.searchResults = {
            spotifySong(QStringLiteral("t1"), QStringLiteral("Credited"), QStringLiteral("Somebody"), QStringLiteral("sp1")),
            spotifySong(QStringLiteral("t2"), QStringLiteral("Other"), QStringLiteral("Someone Else"), QStringLiteral("x")),
            spotifySong(QStringLiteral("t3"), QStringLiteral("Guest"), QStringLiteral("Band & nova \"live\""), QStringLiteral("y"))};

        ArtistPageLoader loader(&m_fixture->store());
        const ArtistNavEntry entry{QStringLiteral("sp1"), QStringLiteral("Nova"), std::nullopt, QStringLiteral("spotify")};
        const auto page = loader.loadArtistPage(entry);
        QVERIFY(settled(page));
        const ArtistPageData data = QCoro::waitFor(page->wait());
        QStringList ids;
        for (const Track &track : data.topTracks)
            ids << track.id;
        QCOMPARE(ids, (QStringList{"t1", "t3"}));
        // The name is quoted for the search: its own quotes cannot end the term.
        QCOMPARE(spotify.searches, QStringList{QStringLiteral("artist:\"Nova \\\"Live\\\"\"")});
        QCOMPARE(spotify.requests, 1);

        // Ranked songs leave the search out; a Spotify artist always asks the encyclopedia and Deezer.
        spotify.searches.clear();
        spotify.topTracks.insert(QStringLiteral("sp2"), {spotifySong(QStringLiteral("r1"), QStringLiteral("Ranked"), QStringLiteral("Lumen Tide"), QStringLiteral("sp2"))});
        Artist lumen = nova;
        lumen.id = QStringLiteral("sp2");
        lumen.name = QStringLiteral("Lumen Tide");
        spotify.artists.insert(lumen.id, lumen);
        const ArtistNavEntry lumenEntry{lumen.id, lumen.name, std::nullopt, QStringLiteral("spotify")};
        const auto ranked = loader.loadArtistPage(lumenEntry);
        QVERIFY(settled(ranked));
        QCOMPARE(QCoro::waitFor(ranked->wait()).topTracks.size(), 1);
        QVERIFY(spotify.searches.isEmpty());

        const auto extras = loader.loadArtistExtras(lumenEntry, lumen);
        QVERIFY(settled(extras));
        const ArtistExtras found = QCoro::waitFor(extras->wait());
        QVERIFY(m_metadata->wikipedia.server().requestCount() > 0);
        QVERIFY(!found.related.isEmpty());
        for (const SimilarArtist &artist : found.related)
            QVERIFY(artist.id.isEmpty() && artist.source.isEmpty());
    }

    void aSpotifyArtistThatWillNotLoadFailsThePage()
    {
        ArtistPageLoader loader(&m_fixture->store());
        const auto page = loader.loadArtistPage({QStringLiteral("missing"), QStringLiteral("Gone"), std::nullopt, QStringLiteral("spotify")});
        QVERIFY(settled(page));
        QVERIFY(page->hasFailed());
    }

    void extrasNeverFail()
    {
        ArtistPageLoader loader(&m_fixture->store());
        // Every source of the extras down: no suggestions and no summary, never a failure.
        m_metadata->deezer.server().stopListening();
        m_metadata->wikipedia.server().stopListening();
        Artist artist;
        artist.name = QStringLiteral("Lumen Tide");
        artist.source = QStringLiteral("spotify");
        const auto extras = loader.loadArtistExtras({QStringLiteral("sp9"), artist.name, std::nullopt, QStringLiteral("spotify")}, artist);
        QVERIFY(settled(extras));
        QVERIFY(!extras->hasFailed());
        const ArtistExtras found = QCoro::waitFor(extras->wait());
        QVERIFY(found.related.isEmpty());
        QVERIFY(!found.summary);
    }

private:
    std::unique_ptr<FakeAudius> m_audius;
    std::unique_ptr<MetadataFakes> m_metadata;
    std::unique_ptr<StoreFixture> m_fixture;
};

QTEST_MAIN(ArtistPageLoaderTest)
#include "artist_page_loader_test.moc"
