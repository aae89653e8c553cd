#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "services/stats/listen_history.h"
#include "services/recommendations/recommendation_engine.h"
#include "services/recommendations/seen_tracker.h"

#include "support/store_fixture.h"

#include <QTest>

namespace {

constexpr qint64 DayMs = 86400000;

QStringList titlesOf(const QList<Track> &tracks)
{
    QStringList titles;
    for (const Track &track : tracks)
        titles.append(track.title);
    titles.sort();
    return titles;
}

} // namespace

// The store's discovery operations on its own history, hidden songs and seen-list.
class StoreDiscoveryTest : public QObject
{
    Q_OBJECT

    static void listen(StoreFixture &fixture, const Track &track, qint64 agoMs)
    {
        fixture.player->reportListen(track, 120'000, true, QDateTime::fromMSecsSinceEpoch(fixture.clock.nowMs() - agoMs));
    }

private Q_SLOTS:
    void genrePagesHoldBackRecentAndHiddenSongs()
    {
        StoreFixture fixture;
        fixture.fakeEngine = false;
        fixture.reload();
        const Track recent = recommendationSong(QStringLiteral("Recent"), QStringLiteral("Band"));
        const Track older = recommendationSong(QStringLiteral("Older"), QStringLiteral("Band"));
        const Track hidden = recommendationSong(QStringLiteral("Hidden"), QStringLiteral("Other"));
        listen(fixture, recent, 2 * DayMs);
        listen(fixture, older, 4 * DayMs);
        fixture.store().setSongHidden(hidden);
        fixture.recommendationSources.feedPages.insert(
            QStringLiteral("Jazz@0/week"), {recent, older, hidden, recommendationSong(QStringLiteral("New"), QStringLiteral("Band"))});

        const QList<Track> page = QCoro::waitFor(fixture.store().recommendationEngine()->genreFeedPage(QStringLiteral("Jazz"), 0));
        QStringList order;
        for (const Track &track : page)
            order.append(track.title);
        QCOMPARE(order, (QStringList{"Older", "New", "Recent"}));
        // Spotify is not linked: no Deezer genre radio.
        QCOMPARE(fixture.recommendationSources.callCount(QStringLiteral("genreRadio:")), 0);
        const boost::json::object seen = fixture.file(SeenTracker::ExploreFileName);
        QCOMPARE(seen.size(), size_t(3));
        QVERIFY(seen.contains(songKey(older).toStdString()));
    }

    void radioHoldsBackSongsOfTheLastTwoDays()
    {
        StoreFixture fixture;
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Band"));
        const Track yesterday = recommendationSong(QStringLiteral("Yesterday"), QStringLiteral("Band"));
        const Track lastWeek = recommendationSong(QStringLiteral("Last week"), QStringLiteral("Band"));
        const Track hidden = recommendationSong(QStringLiteral("Hidden"), QStringLiteral("Band"));
        listen(fixture, yesterday, DayMs);
        listen(fixture, lastWeek, 7 * DayMs);
        fixture.store().setSongHidden(hidden);
        fixture.recommendationSources.songsByArtist.insert(
            QStringLiteral("Band"), {recommendationSong(QStringLiteral("First"), QStringLiteral("Band")), seed, yesterday, hidden, lastWeek});
        const QList<Track> radio = QCoro::waitFor(fixture.store().generateSongRadio(seed, 12));
        QCOMPARE(titlesOf(radio), QStringList{QStringLiteral("Last week")});
    }

    void startedRadioJoinsTheQueueWhileItsSeedPlays()
    {
        StoreFixture fixture;
        QList<QList<Track>> appended;
        fixture.store().discovery().setRadioAppender([&appended](const QList<Track> &tracks) { appended.append(tracks); });
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Band"));
        fixture.recommendationSources.songsByArtist.insert(QStringLiteral("Band"), recommendationSongs(QStringLiteral("Band"), 30));
        fixture.recommendationSources.similar.insert(QStringLiteral("Band"), {QStringLiteral("Friend")});
        fixture.recommendationSources.songsByArtist.insert(QStringLiteral("Friend"), recommendationSongs(QStringLiteral("Friend"), 30));

        QCoro::waitFor(fixture.store().startSongRadio(seed));
        QCOMPARE(fixture.player->plays, QList<Track>{seed});
        QCOMPARE(fixture.player->queue(), QList<Track>{seed});
        QCOMPARE(appended.size(), 1);
        // 3 of the seed artist's songs and 2 a round of the one similar artist.
        QCOMPARE(appended.first().size(), 3 + 2 * 3);
        for (const Track &song : appended.first())
            QVERIFY(!song.sameSong(seed));
    }

    void radioIsDroppedWhenTheSeedChangedOrFailed()
    {
        StoreFixture fixture;
        int appends = 0;
        fixture.store().discovery().setRadioAppender([&appends](const QList<Track> &) { ++appends; });
        const Track seed = recommendationSong(QStringLiteral("Seed"), QStringLiteral("Band"));
        fixture.recommendationSources.songsByArtist.insert(QStringLiteral("Band"), recommendationSongs(QStringLiteral("Band"), 10));

        // The user skips to another song before the radio is ready.
        fixture.recommendationSources.closeGate();
        QCoro::Task<void> starting = fixture.store().startSongRadio(seed);
        QCOMPARE(fixture.recommendationSources.callCount(QStringLiteral("similar:")), 1);
        fixture.player->setCurrentTrack(recommendationSong(QStringLiteral("Other"), QStringLiteral("Else")));
        fixture.recommendationSources.openGate();
        QCoro::waitFor(starting);
        QCOMPARE(appends, 0);

        // The seed failed to play: no radio is even asked for.
        fixture.recommendationSources.calls.clear();
        fixture.player->failing.insert(seed.id);
        QCoro::waitFor(fixture.store().startSongRadio(seed));
        QCOMPARE(appends, 0);
        QVERIFY(fixture.recommendationSources.calls.isEmpty());
    }

    void theStoreBuildsTheRealMix()
    {
        StoreFixture fixture;
        fixture.fakeEngine = false;
        AppStore &store = fixture.reload();
        for (int i = 0; i < 3; ++i)
            listen(fixture, recommendationSong(QStringLiteral("Hit %1").arg(i), QStringLiteral("Band")), 3600'000 * (i + 1));
        FakeRecommendationSources &sources = fixture.recommendationSources;
        sources.similar.insert(QStringLiteral("Band"), {QStringLiteral("Friend")});
        RecommendationEngine *engine = fixture.app().realRecommendations();
        QVERIFY(engine);
        QCOMPARE(static_cast<RecommendationEngineInterface *>(engine), store.recommendationEngine());

        // Without Spotify the mix comes from Audius and the genres; here only the top artist's
        // genre songs exist.
        sources.genreTrending.insert(QStringLiteral("Rock"), recommendationSongs(QStringLiteral("Rocker"), 3));
        listen(fixture, recommendationSong(QStringLiteral("Rock hit"), QStringLiteral("Band"), QStringLiteral("audius"), QStringLiteral("Rock")), 60'000);
        QVERIFY(engine->isForYouStale());
        fixture.clock.advance(AppComposition::StartChecksDelayMs);
        QVERIFY(!engine->building());
        QCOMPARE(sources.callCount(QStringLiteral("similar:Band")), 1);
        QCOMPARE(engine->mix().size(), 2);
        QCOMPARE(engine->mix().first().label, QStringLiteral("Popular in Rock"));
        QCOMPARE(store.listenHistory().listensSinceMixRefresh(), 0);
        QVERIFY(fixture.file(RecommendationEngine::FileName).contains("mix"));
    }
};

QTEST_GUILESS_MAIN(StoreDiscoveryTest)
#include "store_discovery_test.moc"
