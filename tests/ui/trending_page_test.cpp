// The Trending page over the real charts service on the fake charts (Spotify's Top 50, Apple's
// 24 countries, the Audius community list): the chips and the line of sources, the three cards
// and the planned sections, a card and a tile that play the shown list, the chosen chip kept, the
// Mix without the songs marked "Not interested", the refresh, and a failed load with its retry.
// The rules of the source line, the chart week and the sections come first.

#include "app/store/app_store.h"
#include "services/charts/charts_service_interface.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/fakes/charts/fake_spotify_charts.h"
#include "support/feed_plan_text.h"
#include "support/page_window.h"
#include "support/quick_items.h"
#include "support/store_fixture.h"
#include "ui/trending/trending_page_state.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>


Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)

namespace {

const QStringList ChartVariables{QStringLiteral("TALLOWEN_SPOTIFY_CHARTS_URL"), QStringLiteral("TALLOWEN_APPLE_RSS_URL"),
                                 QStringLiteral("TALLOWEN_ITUNES_FEEDS_URL"), QStringLiteral("TALLOWEN_AUDIUS_URL")};

QStringList ids(const QList<Track> &tracks)
{
    QStringList list;
    for (const Track &track : tracks)
        list << track.id;
    return list;
}

// The fakes of every chart, pointed at before the store is made, and gone with it.
struct ChartFakes {
    ChartFakes()
    {
        spotify.exportEnvironment();
        apple.exportEnvironment();
        audius.exportEnvironment();
    }
    ~ChartFakes()
    {
        for (const QString &variable : ChartVariables)
            qunsetenv(variable.toLatin1().constData());
    }

    FakeSpotifyCharts spotify;
    FakeAppleFeeds apple;
    FakeAudius audius;
};

// The page in a window over a store whose charts come from the fakes.
struct Scene {
    Scene()
        : store(&fixture.startPastGates())
        , view(*store, fixture.clock, QSize(1400, 1000))
    {
    }

    bool load()
    {
        state = view.load(QUrl(QStringLiteral("qrc:/Tallowen/Trending/TrendingPage.qml")))
            ? view.state<TrendingPageState>("pageState") : nullptr;
        return state != nullptr;
    }
    QList<QQuickItem *> shown(const QString &name) const { return view.shown(name); }
    QQuickItem *one(const QString &name) const { return view.one(name); }
    ChartsServiceInterface &charts() const { return *store->chartsService(); }
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return charts().status() == ChartsStatus::ready && state->list()->count() > 0; }, 15000);
    }

    ChartFakes fakes;
    StoreFixture fixture;
    AppStore *store;
    PageWindow view;
    TrendingPageState *state = nullptr;
    FakeSpotifyCharts &spotify = fakes.spotify;
    FakeAppleFeeds &apple = fakes.apple;
    FakeAudius &audius = fakes.audius;
};

} // namespace

class TrendingPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSourceLine_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("week");
        QTest::addColumn<QString>("line");
        QTest::newRow("every source with the week")
            << QStringList{"spotify", "in", "us", "gb", "community"} << "2025-03-07"
            << "the global Top 50 \u00B7 daily charts from 3 countries \u00B7 community picks  \u00B7  chart week of 7 Mar";
        QTest::newRow("Spotify and community only, no week")
            << QStringList{"spotify", "community"} << "" << "the global Top 50 \u00B7 community picks";
        QTest::newRow("a week that is no date stays as it is")
            << QStringList{"in"} << "week 10" << "daily charts from 1 countries  \u00B7  chart week of week 10";
        QTest::newRow("nothing loaded") << QStringList{} << "" << "";
    }

    void theSourceLine()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, week);
        QFETCH(QString, line);
        QCOMPARE(TrendingPageState::sourceLineOf(codes, week), line);
    }

    void theChartWeek_data()
    {
        QTest::addColumn<QString>("week");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day without a leading zero") << "2025-03-07" << "7 Mar";
        QTest::newRow("December") << "2026-12-24" << "24 Dec";
        QTest::newRow("no date") << "2026-13-40" << "2026-13-40";
    }

    void theChartWeek()
    {
        QFETCH(QString, week);
        QFETCH(QString, shown);
        QCOMPARE(TrendingPageState::formatChartWeek(week), shown);
    }

    void theSectionsAfterTheCards_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("three songs: the cards alone") << 3 << QStringList();
        QTest::newRow("two songs: no cards, one tiles section") << 2 << QStringList{"tiles 0-2"};
        QTest::newRow("fifty songs")
            << 50 << QStringList{"rankShelf 3-13", "cascade 13-18", "deck 18-25", "cascade 25-30",
                                 "duo 30-32",      "circles 32-40", "mosaicFlip 40-45", "tiles 45-50"};
    }

    void theSectionsAfterTheCards()
    {
        QFETCH(int, count);
        QFETCH(QStringList, sections);
        QCOMPARE(feedPlanText(TrendingPageState::planSections(count)), sections);
    }

    void theChartsFillThePage()
    {
        Scene scene;
        QVERIFY(scene.view.exposed);
        QVERIFY(scene.load());
        QVERIFY(scene.loaded());

        // "Mix", then every chart the service loaded, in its order.
        const QVariantList chips = scene.state->chips();
        QCOMPARE(chips.first().toMap().value("label").toString(), QStringLiteral("Mix"));
        QCOMPARE(chips.size(), scene.charts().charts().size() + 1);
        QCOMPARE(chips.at(1).toMap().value("label").toString(), QStringLiteral("Global Top 50"));
        QCOMPARE(chips.last().toMap().value("label").toString(), QStringLiteral("Community"));
        const int countries = int(scene.charts().charts().size()) - 2;
        QVERIFY(countries > 0);
        QCOMPARE(scene.one(QStringLiteral("trendingSources"))->property("text").toString(),
                 QStringLiteral("the global Top 50 \u00B7 daily charts from %1 countries \u00B7 community picks  \u00B7  chart week of 24 Dec")
                     .arg(countries));
        QVERIFY(scene.one(QStringLiteral("chartChip_community")));

        // The Mix: its first song in the big card, the next two in the small ones, sections after.
        const QList<Track> mix = scene.charts().trending();
        QCOMPARE(ids(scene.state->list()->tracks()), ids(mix));
        QQuickItem *hero = scene.one(QStringLiteral("chartHeroCard"));
        QVERIFY(hero);
        QCOMPARE(hero->property("song").value<Track>().id, mix.at(0).id);
        const QList<QQuickItem *> cards = scene.shown(QStringLiteral("chartCard"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->property("song").value<Track>().id, mix.at(1).id);
        QCOMPARE(cards.at(1)->property("song").value<Track>().id, mix.at(2).id);
        QTRY_VERIFY(scene.one(QStringLiteral("feedSection_rankShelf")));

        // A card plays the shown list from its song.
        FakePlayer &player = *scene.fixture.player;
        pressAccessibly(cards.at(1));
        QTRY_COMPARE(player.plays.size(), 1);
        QCOMPARE(player.plays.first().id, mix.at(2).id);
        QCOMPARE(ids(player.queue()), ids(mix));
        QCOMPARE(*player.lastIndex, 2);

        // A chart as it is: "Not interested" songs stay in it, while the Mix leaves them out.
        const CountryChart community = scene.charts().charts().last();
        scene.store->setSongHidden(community.songs.at(0));
        scene.state->setSelectedSource(QStringLiteral("community"));
        QCOMPARE(ids(scene.state->list()->tracks()), ids(community.songs));
        QTRY_COMPARE(scene.one(QStringLiteral("chartHeroCard"))->property("song").value<Track>().id, community.songs.at(0).id);
        scene.state->setSelectedSource(QStringLiteral("mix"));
        QCOMPARE(scene.state->list()->count(), int(scene.store->withoutHiddenSongs(scene.charts().trending()).size()));
        for (const Track &track : scene.state->list()->tracks())
            QVERIFY(!scene.store->isSongHidden(track));
        // A chart that is gone after a reload shows nothing, and no error either.
        scene.state->setSelectedSource(QStringLiteral("zz"));
        QCOMPARE(scene.state->list()->count(), 0);
        QCOMPARE(scene.state->status(), QStringLiteral("loading"));
    }

    void theChosenChipOutlivesThePage()
    {
        Scene scene;
        QVERIFY(scene.load());
        QVERIFY(scene.loaded());
        QQuickItem *chip = scene.one(QStringLiteral("chartChip_spotify"));
        QVERIFY(chip);
        pressAccessibly(chip);
        QCOMPARE(scene.state->selectedSource(), QStringLiteral("spotify"));
        QCOMPARE(scene.state->list()->at(0).label, QStringLiteral("Global #1"));
        // A new page of the same engine starts on the chosen chart.
        QVERIFY(scene.load());
        QCOMPARE(scene.state->selectedSource(), QStringLiteral("spotify"));
    }

    void theRefreshLoadsAgainAndWaitsWhileItRuns()
    {
        Scene scene;
        QVERIFY(scene.load());
        QVERIFY(scene.loaded());
        const int asked = scene.spotify.server().requestCount(QString::fromLatin1(FakeSpotifyCharts::Path));
        QVERIFY(asked >= 1);
        // A second page finds the songs fresh and loads nothing.
        QVERIFY(scene.load());
        QTest::qWait(100);
        QCOMPARE(scene.spotify.server().requestCount(QString::fromLatin1(FakeSpotifyCharts::Path)), asked);

        QQuickItem *refresh = scene.one(QStringLiteral("refreshCharts"));
        QVERIFY(refresh);
        pressAccessibly(refresh);
        QVERIFY(scene.state->loading());
        QVERIFY(!refresh->isEnabled());
        QTRY_VERIFY(scene.spotify.server().requestCount(QString::fromLatin1(FakeSpotifyCharts::Path)) > asked);
        QTRY_VERIFY(!scene.state->loading());
        QVERIFY(refresh->isEnabled());
    }

    void aFailedLoadOffersTryAgain()
    {
        Scene scene;
        scene.spotify.server().stopListening();
        scene.apple.server().stopListening();
        scene.audius.server().stopListening();
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.state->status(), QStringLiteral("error"));
        QQuickItem *failure = scene.one(QStringLiteral("trendingFailure"));
        QVERIFY(failure);
        QCOMPARE(failure->property("message").toString(),
                 QStringLiteral("Couldn\u2019t load what\u2019s trending. Check your connection and try again."));
        QVERIFY(!scene.one(QStringLiteral("chartHeroCard")));

        QVERIFY(scene.spotify.server().listenAgain());
        QVERIFY(scene.apple.server().listenAgain());
        QVERIFY(scene.audius.server().listenAgain());
        QList<QQuickItem *> buttons = scene.shown(QStringLiteral("filledButton"));
        QCOMPARE(buttons.size(), 1);
        pressAccessibly(buttons.first());
        QTRY_VERIFY_WITH_TIMEOUT(scene.one(QStringLiteral("chartHeroCard")), 15000);
        QVERIFY(!scene.one(QStringLiteral("trendingFailure")));
    }
};

QTEST_MAIN(TrendingPageTest)
#include "trending_page_test.moc"
