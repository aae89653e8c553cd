/*
 * Tests RecommendationEngine with a real listen history and app data folder, a clock moved by hand
 * and fake sources that record each call. A test fills an EngineRig with listens and source
 * answers, calls make() to build the engine, which loads the saved mix, and then drives it in one
 * of two ways. refresh() rebuilds the stored mix of 30 songs, while nextForYouPage() delivers an
 * endless-style list page by page. The checks cover the songs and labels, and also which sources
 * were asked, what was written to disk and what remains after a failure.
 */
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/song_keys.h"
#include "services/stats/listen_history.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"
#include "services/recommendations/recommendation_engine.h"

#include "support/fakes/recommendations/fake_recommendation_sources.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr qint64 HourMs = 3600000;
constexpr qint64 DayMs = 24 * HourMs;

// Turns waiting for a shared rebuild into a task of its own that QCoro::waitFor can run. The
// handle is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<bool> settled(RecommendationEngine::Rebuild rebuild)
{
    co_return co_await rebuild->wait();
}

// Adds the Audius user id of the artist. The fake's related users and uploads are looked up by
// this id, not by the artist name.
Track audiusSong(const QString &title, const QString &artist, const QString &userId, const QString &genre = QString())
{
    Track track = recommendationSong(title, artist, QStringLiteral("audius"), genre);
    track.artistId = userId;
    return track;
}

QStringList titlesOf(const QList<Track> &tracks)
{
    QStringList titles;
    for (const Track &track : tracks)
        titles.append(track.title);
    return titles;
}

// An engine over a temporary app data folder, a ManualClock, a real ListenHistory and fake
// sources. Top artists: Alpha (on Audius as "u-alpha"), Beta and Gamma.
struct EngineRig {
    // Members are destroyed in reverse order, so the engine goes first, while the history, the
    // folder and the clock it was built on still exist, and the temporary folder goes last.
    TempAppData appData;
    std::unique_ptr<AppDataFolder> folder;
    ManualClock clock{1'780'000'000'000};
    std::unique_ptr<ListenHistory> history;
    // The engine's callbacks read liked, hidden and spotify from the rig, so a test sets them up
    // here and not on the engine.
    QList<Track> liked;
    QSet<QString> hidden;
    bool spotify = true;
    FakeRecommendationSources fake;
    std::unique_ptr<RecommendationEngine> engine;

    // Builds no engine yet. Tests first write a saved mix or add listens, and call make() only
    // when that state is in place.
    EngineRig()
    {
        QDir().mkpath(appData.appFolder());
        folder = std::make_unique<AppDataFolder>(
            appData.appFolder(), std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'r')}));
        history = std::make_unique<ListenHistory>(*folder);
    }

    // Counts back from the manual clock, not from the system time, so the age of a listen is
    // exact.
    QDateTime ago(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(clock.nowMs() - ms); }

    // The defaults describe a song heard to its end for 200 seconds; skips are written with end
    // false and a short time.
    void listen(const Track &track, qint64 agoMs, bool end = true, qint64 ms = 200000)
    {
        history->add(track, end, ms, ago(agoMs));
    }

    // Three, two and one listens give the order Alpha, Beta, Gamma that the tests expect from
    // basedOn(). Only Alpha's songs carry an Audius user id, so only Alpha leads to related users.
    // With an empty genre the history names no genre at all.
    void listenToTopArtists(const QString &genre = QString())
    {
        for (int i = 0; i < 3; ++i)
            listen(audiusSong(QStringLiteral("Alpha hit %1").arg(i), QStringLiteral("Alpha"), QStringLiteral("u-alpha"), genre),
                   HourMs * (i + 1));
        for (int i = 0; i < 2; ++i)
            listen(recommendationSong(QStringLiteral("Beta hit %1").arg(i), QStringLiteral("Beta"), QStringLiteral("spotify"), genre),
                   HourMs * (i + 1));
        listen(recommendationSong(QStringLiteral("Gamma hit"), QStringLiteral("Gamma"), QStringLiteral("spotify"), genre), HourMs);
    }

    // Has to run before rebuild(), which uses the engine unchecked. The callbacks capture this, so
    // the rig must stay where it is once the engine exists.
    RecommendationEngine &make()
    {
        engine = std::make_unique<RecommendationEngine>(
            *folder, *history, [this] { return liked; }, [this] { return spotify; }, [this] { return hidden; },
            fake.sources(), clock);
        return *engine;
    }

    // Blocks until the rebuild has ended. False alone does not mean a failure: it is also the
    // result when there are no top artists, and failed() tells the two apart.
    bool rebuild(bool force = false) { return QCoro::waitFor(settled(engine->refresh(force))); }

    // Plenty of candidates from every source, plus songs that must never be picked.
    void fillSources()
    {
        // "Beta" is a top artist itself and "Sim Two" is named twice. That leaves four similar
        // artists to search, which together with the three top artists makes the seven song
        // searches expected later.
        fake.similar.insert(QStringLiteral("Alpha"), {QStringLiteral("Sim One"), QStringLiteral("Sim Two"), QStringLiteral("Beta")});
        fake.similar.insert(QStringLiteral("Beta"), {QStringLiteral("Sim Two"), QStringLiteral("Sim Three")});
        fake.similar.insert(QStringLiteral("Gamma"), {QStringLiteral("Sim Four")});
        // Two steps lead to these songs: Alpha's user id gives the ids r1 and r2, and userTracks
        // then holds the uploads for each.
        fake.related.insert(QStringLiteral("u-alpha"), {{QStringLiteral("r1"), QStringLiteral("Rel One")},
                                                        {QStringLiteral("r2"), QStringLiteral("Rel Two")}});
        // Each radio has six songs by the top artist and six by different guests, so a mix can
        // draw on many artists even though it takes at most two songs from each.
        for (const QString &top : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}) {
            QList<Track> radio = recommendationSongs(top, 6, top + QStringLiteral(" radio "), QStringLiteral("spotify"));
            for (int i = 0; i < 6; ++i)
                radio.append(recommendationSong(QStringLiteral("Guest song"), QStringLiteral("Guest %1 %2").arg(top).arg(i), QStringLiteral("spotify")));
            fake.radios.insert(top, radio);
            fake.songsByArtist.insert(top, recommendationSongs(top, 8, top + QStringLiteral(" song "), QStringLiteral("spotify")));
        }
        for (const QString &sim : {QStringLiteral("Sim One"), QStringLiteral("Sim Two"), QStringLiteral("Sim Three"), QStringLiteral("Sim Four")}) {
            QList<Track> songs = recommendationSongs(sim, 10, QStringLiteral("Track "), QStringLiteral("spotify"));
            // Search also finds songs of other artists; only the asked artist's count.
            songs.prepend(recommendationSong(QStringLiteral("Stray"), QStringLiteral("Someone Else"), QStringLiteral("spotify")));
            fake.songsByArtist.insert(sim, songs);
        }
        fake.userTracks.insert(QStringLiteral("r1"), recommendationSongs(QStringLiteral("Rel One"), 8));
        fake.userTracks.insert(QStringLiteral("r2"), recommendationSongs(QStringLiteral("Rel Two"), 8));
        fake.userTracks.insert(QStringLiteral("u-alpha"), recommendationSongs(QStringLiteral("Alpha"), 8, QStringLiteral("Alpha upload ")));

        // Never in a mix: played 9 days ago, liked, skipped, and anything by an artist the user
        // marked "Not interested".
        const Track played = recommendationSong(QStringLiteral("Played lately"), QStringLiteral("Alpha"), QStringLiteral("spotify"));
        listen(played, 9 * DayMs);
        const Track likedSong = recommendationSong(QStringLiteral("Liked one"), QStringLiteral("Alpha"), QStringLiteral("spotify"));
        liked.append(likedSong);
        const Track skipped = audiusSong(QStringLiteral("Skipped one"), QStringLiteral("Alpha"), QStringLiteral("u-alpha"));
        // The same song is entered twice with end false after 10 seconds, which makes it the
        // skipped one.
        listen(skipped, 2 * HourMs, false, 10000);
        listen(skipped, 3 * HourMs, false, 10000);
        const Track disliked = recommendationSong(QStringLiteral("Hidden one"), QStringLiteral("Delta"), QStringLiteral("spotify"));
        // Only one Delta song is hidden. "Other Delta", put into Alpha's radio below, is not
        // hidden itself and must be left out because of its artist.
        hidden.insert(songKey(disliked));
        // The unwanted songs go to the front of the lists, where they would be picked readily if a
        // filter failed.
        QList<Track> &alphaRadio = fake.radios[QStringLiteral("Alpha")];
        alphaRadio.prepend(played);
        alphaRadio.prepend(likedSong);
        alphaRadio.prepend(recommendationSong(QStringLiteral("Other Delta"), QStringLiteral("Delta"), QStringLiteral("spotify")));
        fake.userTracks[QStringLiteral("u-alpha")].prepend(skipped);
    }

    // The titles have to match those in fillSources() exactly; a renamed song there would make
    // these checks pass without testing anything.
    static QStringList neverPicked()
    {
        return {QStringLiteral("Played lately"), QStringLiteral("Liked one"), QStringLiteral("Skipped one"),
                QStringLiteral("Hidden one"), QStringLiteral("Other Delta"), QStringLiteral("Stray")};
    }
};

} // namespace

class RecommendationEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noTopArtistsEmptiesTheMixAndWritesNothing()
    {
        EngineRig rig;
        // A mix saved by an earlier run. The engine has to show it right after construction,
        // before any refresh.
        boost::json::object file{{"at", 1000}, {"basedOn", boost::json::array{"Old"}},
                                 {"mix", boost::json::array{boost::json::object{{"id", "x"}, {"title", "Kept"}, {"artist", "Old"}, {"label", "Like Old"}}}}};
        writeJsonFile(*rig.folder, RecommendationEngine::FileName, file);
        RecommendationEngine &engine = rig.make();
        QCOMPARE(titlesOf(engine.mix()), QStringList{QStringLiteral("Kept")});
        QCOMPARE(engine.mix().first().label, QStringLiteral("Like Old"));
        QCOMPARE(engine.basedOn(), QStringList{QStringLiteral("Old")});

        // Without listens there is no top artist to start from. The rebuild returns false and
        // clears the mix in memory, yet does not count as failed and asks no source.
        QVERIFY(!rig.rebuild());
        QVERIFY(engine.mix().isEmpty());
        QVERIFY(engine.basedOn().isEmpty());
        QVERIFY(!engine.failed());
        QCOMPARE(engine.builtAtMs(), std::optional<qint64>(1000));
        QVERIFY(rig.fake.calls.isEmpty());
        // The file still holds the old mix and its build time; only the engine's memory was
        // emptied.
        QCOMPARE(readJsonFile(*rig.folder, RecommendationEngine::FileName), file);
    }

    void twoRefreshesShareOneRebuild()
    {
        EngineRig rig;
        rig.listenToTopArtists();
        rig.fillSources();
        RecommendationEngine &engine = rig.make();
        // The closed gate holds back the sources' answers, so the first rebuild is still running
        // when the second refresh arrives.
        rig.fake.closeGate();
        const RecommendationEngine::Rebuild first = engine.refresh(false);
        const RecommendationEngine::Rebuild second = engine.refresh(true);
        QCOMPARE(first, second);
        QVERIFY(engine.loading());
        QVERIFY(engine.building());
        // The joining call's force flag changed nothing.
        QCOMPARE(engine.reshuffleCount(), 0);
        rig.fake.openGate();
        QVERIFY(QCoro::waitFor(settled(first)));
        QVERIFY(!engine.loading());
        QVERIFY(!engine.building());
        // One "similar" call for each of the three top artists; two separate rebuilds would have
        // made six.
        QCOMPARE(rig.fake.callCount(QStringLiteral("similar:")), 3);
        // The next refresh is a new rebuild.
        const RecommendationEngine::Rebuild third = engine.refresh(true);
        QVERIFY(third != first);
        QVERIFY(QCoro::waitFor(settled(third)));
        // A forced refresh counts as a reshuffle only when it starts its own rebuild, as here, and
        // not when it joined one above.
        QCOMPARE(engine.reshuffleCount(), 1);
        QCOMPARE(rig.fake.callCount(QStringLiteral("similar:")), 6);
    }

    void mixWithSpotifyKeepsItsRulesAndPersists()
    {
        EngineRig rig;
        rig.listenToTopArtists(QStringLiteral("Electronic"));
        rig.fillSources();
        RecommendationEngine &engine = rig.make();
        // Without any earlier build the mix is stale from the start.
        QVERIFY(engine.isForYouStale());
        QVERIFY(rig.history->listensSinceMixRefresh() > 0);
        QVERIFY(rig.rebuild());

        const QList<Track> mix = engine.mix();
        QCOMPARE(mix.size(), 30);
        // The order follows the number of listens: three for Alpha, two for Beta and one for
        // Gamma.
        QCOMPARE(engine.basedOn(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        QHash<QString, int> perArtist;
        int moreFrom = 0;
        for (const Track &song : mix) {
            QVERIFY2(!EngineRig::neverPicked().contains(song.title), qPrintable(song.title));
            QVERIFY(++perArtist[primaryArtistKey(song.artist)] <= 2);
            QVERIFY2(song.label.startsWith(QLatin1String("More from ")) || song.label.startsWith(QLatin1String("Like ")),
                     qPrintable(song.label));
            moreFrom += song.label.startsWith(QLatin1String("More from ")) ? 1 : 0;
            // "Sim Two" is similar to both Alpha and Beta, so either label would be right for it.
            // What matters is that the label names a top artist.
            if (song.artist.startsWith(QLatin1String("Sim ")))
                QVERIFY(song.label == QLatin1String("Like Alpha") || song.label == QLatin1String("Like Beta")
                        || song.label == QLatin1String("Like Gamma"));
        }
        QVERIFY(moreFrom <= 9);
        // Enough candidates with Spotify: the genres are not asked.
        QCOMPARE(rig.fake.callCount(QStringLiteral("genre:")), 0);
        // Similar names that are top artists are not searched as similar artists.
        QCOMPARE(rig.fake.callCount(QStringLiteral("songs:")), 4 + 3);
        // A successful build sets the listen counter back to zero, which is why the mix stops
        // being stale.
        QCOMPARE(rig.history->listensSinceMixRefresh(), 0);
        QVERIFY(!engine.isForYouStale());
        QCOMPARE(engine.builtAtMs(), std::optional<qint64>(rig.clock.nowMs()));

        // The file holds the build; the next start reads the same mix back.
        const boost::json::object file = readJsonFile(*rig.folder, RecommendationEngine::FileName);
        QCOMPARE(file.at("at").to_number<qint64>(), rig.clock.nowMs());
        QCOMPARE(file.at("mix").as_array().size(), size_t(30));
        QVERIFY(file.at("mix").as_array().at(0).as_object().contains("label"));
        // Built with empty callbacks and sources, so whatever it shows can only come from the
        // saved file.
        RecommendationEngine again(*rig.folder, *rig.history, {}, {}, {}, {}, rig.clock);
        QCOMPARE(titlesOf(again.mix()), titlesOf(mix));
        QCOMPARE(again.mix().at(3).label, mix.at(3).label);
        QCOMPARE(again.basedOn(), engine.basedOn());
        QCOMPARE(again.builtAtMs(), engine.builtAtMs());

        // Every pick was marked shown.
        const boost::json::object shown = readJsonFile(*rig.folder, SeenTracker::ForYouFileName);
        // The shown songs are kept in a file of their own, with one entry for each song under its
        // song key.
        QCOMPARE(shown.size(), size_t(30));
        QVERIFY(shown.contains(songKey(mix.first()).toStdString()));

        // Stale after more than 6 hours, or after 5 listens.
        rig.clock.advance(RecommendationEngine::StaleAfterMs);
        // The limit itself still counts as fresh; one millisecond more makes the mix stale.
        QVERIFY(!engine.isForYouStale());
        rig.clock.advance(1);
        QVERIFY(engine.isForYouStale());
        // Steps back to the limit, where age alone doesn't make the mix stale, so the check after
        // the loop rests on the five new listens.
        rig.clock.advance(-1);
        for (int i = 0; i < 5; ++i)
            rig.listen(recommendationSong(QStringLiteral("New %1").arg(i), QStringLiteral("Beta")), 0);
        QVERIFY(engine.isForYouStale());
    }

    void withoutSpotifyTheGenresAreAlwaysAsked()
    {
        EngineRig rig;
        rig.spotify = false;
        rig.listenToTopArtists(QStringLiteral("Electronic"));
        rig.listen(recommendationSong(QStringLiteral("Rock song"), QStringLiteral("Beta"), QStringLiteral("spotify"), QStringLiteral("Rock")), HourMs);
        // This listen ends after 60 seconds with end false. Jazz is in the history, but the two
        // genre calls checked below are for Electronic and Rock.
        rig.listen(recommendationSong(QStringLiteral("Jazz song"), QStringLiteral("Beta"), QStringLiteral("spotify"), QStringLiteral("Jazz")), HourMs, false, 60000);
        rig.fillSources();
        // Adds six related users to r1 and r2. With eight on offer, the limit of six shows in the
        // call count: six related users plus Alpha's own uploads make seven.
        for (int r = 3; r <= 8; ++r) {
            const QString id = QStringLiteral("r%1").arg(r);
            rig.fake.related[QStringLiteral("u-alpha")].append({id, QStringLiteral("Rel ") + id});
            rig.fake.userTracks.insert(id, recommendationSongs(QStringLiteral("Rel ") + id, 8));
        }
        rig.fake.genreTrending.insert(QStringLiteral("Electronic"), recommendationSongs(QStringLiteral("Electro Star"), 20));
        rig.fake.genreTrending.insert(QStringLiteral("Rock"), recommendationSongs(QStringLiteral("Rock Star"), 20));
        RecommendationEngine &engine = rig.make();
        QVERIFY(rig.rebuild());
        QCOMPARE(rig.fake.callCount(QStringLiteral("genre:")), 2);
        QVERIFY(rig.fake.calls.contains(QStringLiteral("genre:Electronic")));
        QVERIFY(rig.fake.calls.contains(QStringLiteral("genre:Rock")));
        // Radios and song searches belong to Spotify, so neither may be asked while it is off.
        QCOMPARE(rig.fake.callCount(QStringLiteral("radio:")), 0);
        QCOMPARE(rig.fake.callCount(QStringLiteral("songs:")), 0);
        // Six related users at most per top artist, and their songs at most 4 each.
        QCOMPARE(rig.fake.callCount(QStringLiteral("user:")), 6 + 1);
        for (const Track &song : engine.mix()) {
            QVERIFY(!EngineRig::neverPicked().contains(song.title));
            if (song.artist == QLatin1String("Electro Star"))
                QCOMPARE(song.label, QStringLiteral("Popular in Electronic"));
        }
    }

    void aFailedRebuildKeepsThePreviousMix()
    {
        EngineRig rig;
        rig.listenToTopArtists();
        // The saved song has no label; it has to load all the same.
        boost::json::object file{{"at", 5000}, {"basedOn", boost::json::array{"Old"}},
                                 {"mix", boost::json::array{boost::json::object{{"id", "x"}, {"title", "Kept"}, {"artist", "Old"}}}}};
        writeJsonFile(*rig.folder, RecommendationEngine::FileName, file);
        // All three calls that concern Alpha fail, and as fillSources() is not called, no source
        // has songs set up that could make a mix.
        rig.fake.failing = {QStringLiteral("similar:Alpha"), QStringLiteral("radio:Alpha"), QStringLiteral("related:u-alpha")};
        RecommendationEngine &engine = rig.make();
        QVERIFY(!rig.rebuild());
        // Unlike the case without top artists, a failure keeps the old mix in memory, along with
        // its artists and build time.
        QVERIFY(engine.failed());
        QVERIFY(!engine.loading());
        QCOMPARE(titlesOf(engine.mix()), QStringList{QStringLiteral("Kept")});
        QCOMPARE(engine.basedOn(), QStringList{QStringLiteral("Old")});
        QCOMPARE(engine.builtAtMs(), std::optional<qint64>(5000));
        QCOMPARE(readJsonFile(*rig.folder, RecommendationEngine::FileName), file);
    }

    void forYouPagesWithoutSpotify_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("no genre in the history") << QString();
        QTest::newRow("one genre") << QStringLiteral("Lo-Fi");
    }

    void forYouPagesWithoutSpotify()
    {
        QFETCH(QString, genre);
        EngineRig rig;
        rig.spotify = false;
        rig.listenToTopArtists(genre);
        // Page keys have the form genre@offset, with nothing before the @ for general trending.
        // The offset is part of the titles, so no song repeats from one page to the next.
        for (int offset = 0; offset <= 80; offset += 40) {
            QList<Track> page = recommendationSongs(QStringLiteral("Chart Act"), 5, QStringLiteral("Chart %1 ").arg(offset));
            page += recommendationSongs(QStringLiteral("Other Act %1").arg(offset), 2);
            rig.fake.trendingPages.insert(QStringLiteral("@%1").arg(offset), page);
            if (!genre.isEmpty())
                rig.fake.trendingPages.insert(genre + QStringLiteral("@%1").arg(offset),
                                              recommendationSongs(QStringLiteral("Genre Act"), 2, QStringLiteral("G%1 ").arg(offset)));
        }
        // A liked song never comes back.
        rig.liked.append(rig.fake.trendingPages[QStringLiteral("@0")].at(0));
        RecommendationEngine &engine = rig.make();

        for (int offset = 0; offset <= 80; offset += 40) {
            const QList<Track> page = QCoro::waitFor(engine.nextForYouPage());
            QVERIFY(rig.fake.calls.contains(QStringLiteral("trending:@%1").arg(offset)));
            // Starts afresh for each page: the limit of three songs per artist applies within a
            // page, and Chart Act may return on the next one.
            QHash<QString, int> perArtist;
            for (const Track &song : page) {
                QVERIFY(++perArtist[primaryArtistKey(song.artist)] <= 3);
                QVERIFY(std::none_of(rig.liked.cbegin(), rig.liked.cend(), [&song](const Track &liked) { return liked.sameSong(song); }));
                if (song.artist == QLatin1String("Genre Act"))
                    QCOMPARE(song.label, QStringLiteral("Popular in ") + genre);
                else
                    QCOMPARE(song.label, QStringLiteral("Trending"));
            }
            // Page 0 loses the liked song and still has four by Chart Act, so the limit gives
            // three on every page.
            QCOMPARE(perArtist.value(QStringLiteral("chart act")), 3);
            // Three Chart Act songs and two by the other act make 5; the two genre songs raise it
            // to 7.
            QCOMPARE(page.size(), genre.isEmpty() ? 5 : 7);
        }
        // Each of the three pages moves the offset by 40.
        QCOMPARE(engine.trendingOffset(), 120);
        // One general request for each page, and a second one for the genre if the history names
        // one.
        QCOMPARE(rig.fake.callCount(QStringLiteral("trending:")), genre.isEmpty() ? 3 : 6);
        engine.resetForYouPaging();
        QCOMPARE(engine.trendingOffset(), 0);
        QCoro::waitFor(engine.nextForYouPage());
        // The last call is the general one in both rows, so a genre request has to come before it.
        // Its offset 0 shows that the reset took effect.
        QCOMPARE(rig.fake.calls.last(), QStringLiteral("trending:@0"));
    }

    void forYouPagesWithSpotifyWalkTheArtistQueue()
    {
        EngineRig rig;
        rig.listenToTopArtists();
        rig.fake.similar.insert(QStringLiteral("Alpha"), {QStringLiteral("Sim One")});
        // Beta's similar artists fail here and its radio fails below. The page must still come,
        // filled from Alpha and Gamma.
        rig.fake.failing.insert(QStringLiteral("similar:Beta"));
        QList<Track> alphaRadio = recommendationSongs(QStringLiteral("Alpha"), 5, QStringLiteral("A "), QStringLiteral("spotify"));
        // The first name counts, so this song belongs to New Face and not to Alpha, and does not
        // use up one of Alpha's three places.
        alphaRadio.append(recommendationSong(QStringLiteral("Duet"), QStringLiteral("New Face, Alpha"), QStringLiteral("spotify")));
        rig.fake.radios.insert(QStringLiteral("Alpha"), alphaRadio);
        // The lower-case spelling is deliberate input: "gamma" must be recognised as the top
        // artist Gamma and not join the queue as someone new.
        rig.fake.radios.insert(QStringLiteral("Gamma"), recommendationSongs(QStringLiteral("gamma"), 2, QStringLiteral("G "), QStringLiteral("spotify")));
        rig.fake.radios.insert(QStringLiteral("New Face"), recommendationSongs(QStringLiteral("New Face"), 2, QStringLiteral("N "), QStringLiteral("spotify")));
        rig.fake.failing.insert(QStringLiteral("radio:Beta"));
        RecommendationEngine &engine = rig.make();

        // The first page asks for similar artists, which fill the queue, and takes its songs from
        // the radios of the three top artists.
        const QList<Track> first = QCoro::waitFor(engine.nextForYouPage());
        QCOMPARE(rig.fake.callCount(QStringLiteral("similar:")), 3);
        QVERIFY(rig.fake.calls.contains(QStringLiteral("radio:Alpha")));
        QVERIFY(rig.fake.calls.contains(QStringLiteral("radio:Beta")));
        QVERIFY(rig.fake.calls.contains(QStringLiteral("radio:Gamma")));
        QHash<QString, int> perArtist;
        for (const Track &song : first) {
            QVERIFY(++perArtist[primaryArtistKey(song.artist)] <= 3);
            QVERIFY(song.label.startsWith(QLatin1String("Like ")));
            if (song.title.startsWith(QLatin1String("A ")))
                QCOMPARE(song.label, QStringLiteral("Like Alpha"));
        }
        QCOMPARE(perArtist.value(QStringLiteral("alpha")), 3);
        // Three of Alpha's five songs, the Duet, and both songs from Gamma's radio.
        QCOMPARE(first.size(), 3 + 1 + 2);
        // Gamma's songs name an artist already used (in another case); the Duet's first artist joins.
        QCOMPARE(engine.artistQueue(), (QStringList{QStringLiteral("Sim One"), QStringLiteral("New Face")}));

        const QList<Track> second = QCoro::waitFor(engine.nextForYouPage());
        // Both songs come from New Face's radio; Sim One is asked too but has no radio set up.
        QCOMPARE(second.size(), 2);
        QVERIFY(rig.fake.calls.contains(QStringLiteral("radio:Sim One")));
        QVERIFY(rig.fake.calls.contains(QStringLiteral("radio:New Face")));
        // Later pages live off the queue and do not ask for similar artists again.
        QCOMPARE(rig.fake.callCount(QStringLiteral("similar:")), 3);
        // The queue is used up and brought no new artists.
        QVERIFY(QCoro::waitFor(engine.nextForYouPage()).isEmpty());

        engine.resetForYouPaging();
        QVERIFY(engine.usedNames().isEmpty());
        // After the reset the first page comes out at full size again, so songs delivered earlier
        // are no longer held back. The similar artists are asked anew, which brings the count from
        // 3 to 6.
        QCOMPARE(QCoro::waitFor(engine.nextForYouPage()).size(), first.size());
        QCOMPARE(rig.fake.callCount(QStringLiteral("similar:")), 6);
    }
};

QTEST_GUILESS_MAIN(RecommendationEngineTest)
#include "recommendation_engine_test.moc"
