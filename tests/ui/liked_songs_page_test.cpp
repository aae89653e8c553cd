// The Liked songs page as a user meets it, on the real QML over a store on fake services: the
// header's Refresh and "Play all", the count line, the rows newest first with their numbers, a tap
// that plays the whole list from that row, the heart that unlikes with an undo in the toast, the
// spinner and the empty block; a refresh overtaken by a newer load of the real Spotify library
// shows only the newer songs; and a list of 10,000 songs scrolls on a bounded number of rows.

#include "app/startup/app_composition.h"
#include "account/security/security_state_interface.h"
#include "app/store/library_state.h"
#include "spotify/library/spotify_client.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/quick_items.h"
#include "support/records/test_records.h"
#include "support/shown_page.h"
#include "support/store_fixture.h"
#include "ui/kit/popups/toast_host_base.h"
#include "ui/library/liked_songs_page_state.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

Track song(const QString &id, const QString &source = QStringLiteral("audius"))
{
    return testSong(id, {.artist = QStringLiteral("Ana"), .source = source, .seconds = 185});
}

QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 1; i <= count; ++i)
        list.append(song(QString::number(i)));
    return list;
}

QStringList ids(const QList<Track> &tracks)
{
    QStringList result;
    for (const Track &track : tracks)
        result.append(track.id);
    return result;
}

// The app's root view over `store` with Liked songs shown, and the page's state.
struct LikedPage : ShownPage
{
    LikedPage(AppStore &store, ManualClock &clock)
        : ShownPage(store, clock, AppPage::Liked, QStringLiteral("Liked songs"))
        , state(page() ? page()->property("state").value<LikedSongsPageState *>() : nullptr)
    {
    }

    ToastHostBase *toasts() const { return ToastHostBase::forItem(page()); }

    LikedSongsPageState *state;
};

// Liked songs over a store past the gates whose likes are `likes`, newest first.
class Scene
{
public:
    explicit Scene(const QList<Track> &likes = {})
    {
        if (!likes.isEmpty())
            LibraryState::saveLikes(fixture.folder, likes);
        store = &fixture.startPastGates();
        page = std::make_unique<LikedPage>(*store, fixture.clock);
        state = page->state;
    }

    // The rows on screen, in list order.
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> found = page->shown(QStringLiteral("likedSongRow"));
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return found;
    }
    QQuickItem *row(int index) const
    {
        for (QQuickItem *row : rows()) {
            if (row->property("index").toInt() == index)
                return row;
        }
        return nullptr;
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (QQuickItem *row : rows())
            titles.append(row->property("track").value<Track>().title);
        return titles;
    }
    // The text a row's item shows; empty while it is hidden.
    static QString textOf(QQuickItem *row, const QString &name)
    {
        QQuickItem *item = itemNamed(row, name);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }

    StoreFixture fixture;
    AppStore *store = nullptr;
    std::unique_ptr<LikedPage> page;
    LikedSongsPageState *state = nullptr;
};

} // namespace

class LikedSongsPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerAndBlocksFollowTheLikesAndTheLink_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("likes");
        QTest::addColumn<bool>("refreshShown");
        QTest::addColumn<bool>("refreshEnabled");
        QTest::addColumn<QString>("countLine");
        // "rows", "spinner" or "empty".
        QTest::addColumn<QString>("body");

        QTest::newRow("no likes, no link: the title and the note") << false << false << 0 << false << false << "" << "empty";
        QTest::newRow("linked, loading into no likes: a spinner") << true << true << 0 << true << false << "" << "spinner";
        QTest::newRow("linked and loaded, nothing liked") << true << false << 0 << true << true << "" << "empty";
        QTest::newRow("one song still says songs") << false << false << 1 << false << false << "1 songs" << "rows";
        QTest::newRow("linked, loading beside likes: the rows") << true << true << 3 << true << false << "3 songs" << "rows";
    }

    void headerAndBlocksFollowTheLikesAndTheLink()
    {
        QFETCH(bool, linked);
        QFETCH(bool, loading);
        QFETCH(int, likes);
        QFETCH(bool, refreshShown);
        QFETCH(bool, refreshEnabled);
        QFETCH(QString, countLine);
        QFETCH(QString, body);

        Scene scene(songs(likes));
        QVERIFY(scene.state);
        if (linked)
            QVERIFY(scene.fixture.linkSpotify());
        scene.fixture.spotifyClient->setCollections({}, {}, loading);
        scene.page->settle();

        QQuickItem *refresh = scene.page->one(QStringLiteral("refreshButton"));
        QCOMPARE(refresh != nullptr, refreshShown);
        if (refresh)
            QCOMPARE(refresh->isEnabled(), refreshEnabled);
        QCOMPARE(scene.page->one(QStringLiteral("playAllButton")) != nullptr, likes > 0);
        QQuickItem *count = scene.page->one(QStringLiteral("likedCountLine"));
        QCOMPARE(count ? count->property("text").toString() : QString(), countLine);
        QCOMPARE(scene.page->one(QStringLiteral("likedSpinner")) != nullptr, body == QLatin1String("spinner"));
        QQuickItem *empty = scene.page->one(QStringLiteral("likedEmptyState"));
        QCOMPARE(empty != nullptr, body == QLatin1String("empty"));
        if (empty)
            QCOMPARE(empty->property("message").toString(), QStringLiteral("Songs you like appear here. Tap the heart on any song."));
        QCOMPARE(scene.rows().size(), body == QLatin1String("rows") ? likes : 0);

        if (refresh && refreshEnabled) {
            scene.page->click(refresh);
            QCOMPARE(scene.fixture.spotifyClient->libraryLoads, 1);
        }
    }

    void rowsShowTheLikesNewestFirstWithTheirNumbers()
    {
        Scene scene;
        // Liked one after another: the newest first; then the Spotify saved songs, a song liked in
        // both places once.
        for (const Track &track : {song("1"), song("2"), song("3")})
            scene.store->toggleLike(track);
        Track sameAsTwo = song("2", QStringLiteral("spotify"));
        sameAsTwo.id = QStringLiteral("sp2");
        scene.fixture.spotifyClient->setLibrary({sameAsTwo, song("sp9", QStringLiteral("spotify"))}, true);
        scene.page->settle();

        QCOMPARE(scene.shownTitles(), (QStringList{"Song 3", "Song 2", "Song 1", "Song sp9"}));
        QCOMPARE(Scene::textOf(scene.row(0), QStringLiteral("rowNumber")), QStringLiteral("01"));
        QCOMPARE(Scene::textOf(scene.row(3), QStringLiteral("rowNumber")), QStringLiteral("04"));
        QCOMPARE(Scene::textOf(scene.row(0), QStringLiteral("songLength")), QStringLiteral("3:05"));
        QCOMPARE(LikedSongsPageState::rowNumber(9), QStringLiteral("10"));
        QCOMPARE(LikedSongsPageState::rowNumber(99), QStringLiteral("100"));

        // A song liked now shows at the top at once.
        scene.store->toggleLike(song("4"));
        scene.page->settle();
        QCOMPARE(scene.shownTitles().first(), QStringLiteral("Song 4"));
        QCOMPARE(scene.page->one(QStringLiteral("likedCountLine"))->property("text").toString(), QStringLiteral("5 songs"));
    }

    void aRowPlaysTheWholeListFromItself()
    {
        Scene scene(songs(5));
        const QList<Track> liked = scene.store->allLikedTracks();
        FakePlayer *player = scene.fixture.player;

        scene.page->click(scene.row(1));
        QCOMPARE(player->plays.size(), 1);
        QCOMPARE(player->plays.last().id, QStringLiteral("2"));
        QCOMPARE(ids(player->queue()), ids(liked));
        QVERIFY(player->lastIndex == 1);
        // The current song shows its equaliser while it plays, its number once paused.
        QVERIFY(itemNamed(scene.row(1), QStringLiteral("playingEqualiser"))->isVisible());
        QVERIFY(!itemNamed(scene.row(0), QStringLiteral("playingEqualiser"))->isVisible());
        player->setState(PlayState::Paused);
        scene.page->settle();
        QCOMPARE(Scene::textOf(scene.row(1), QStringLiteral("rowNumber")), QStringLiteral("02"));

        // The current song again: it resumes instead of starting over.
        scene.page->click(scene.row(1));
        QCOMPARE(player->toggles, 1);
        QCOMPARE(player->plays.size(), 1);

        scene.page->click(scene.page->one(QStringLiteral("playAllButton")));
        QCOMPARE(player->plays.size(), 2);
        QCOMPARE(player->plays.last().id, QStringLiteral("1"));
        QCOMPARE(ids(player->queue()), ids(liked));
        QVERIFY(!player->lastIndex);
    }

    void aChoiceInTheSongMenuStaysInTheMenu()
    {
        // The menu opens over the rows below; a click on one of its entries chooses it and taps
        // nothing under it.
        Scene scene(songs(8));
        FakePlayer *player = scene.fixture.player;
        QQuickItem *row = scene.row(0);
        scene.page->click(row, Qt::RightButton);
        QQuickItem *queue = scene.page->one(QStringLiteral("menuEntry_queue"));
        QVERIFY(queue);
        scene.page->click(queue);
        QVERIFY(!scene.page->one(QStringLiteral("trackMenu")));
        QCOMPARE(ids(player->queued), QStringList{"1"});
        QVERIFY(player->plays.isEmpty());
        QCOMPARE(player->toggles, 0);
    }

    void anUnlikeUndoneInItsToastPutsTheSongBack()
    {
        Scene scene(songs(4));
        FakePlayer *player = scene.fixture.player;
        scene.page->click(scene.row(1)); // "Song 2" plays
        const int plays = int(player->plays.size());

        scene.page->click(itemNamed(scene.row(1), QStringLiteral("unlikeButton")));
        QCOMPARE(scene.shownTitles(), (QStringList{"Song 1", "Song 3", "Song 4"}));
        QCOMPARE(Scene::textOf(scene.row(1), QStringLiteral("rowNumber")), QStringLiteral("02"));
        // Playback goes on.
        QCOMPARE(player->currentTrack()->id, QStringLiteral("2"));
        QCOMPARE(player->plays.size(), plays);
        QCOMPARE(player->steps, QStringList());
        ToastHostBase *toasts = scene.page->toasts();
        QVERIFY(toasts);
        QCOMPARE(toasts->message(), QStringLiteral("\u201CSong 2\u201D removed from Liked songs."));
        QVERIFY(toasts->hasAction());

        // A song liked before the undo stays on top; the undone one goes back between its neighbours.
        scene.store->toggleLike(song("5"));
        toasts->triggerUndo();
        scene.page->settle();
        QCOMPARE(scene.shownTitles(), (QStringList{"Song 5", "Song 1", "Song 2", "Song 3", "Song 4"}));
        QCOMPARE(ids(scene.fixture.reload().allLikedTracks()), (QStringList{"5", "1", "2", "3", "4"}));
    }

    void anUnlikeStaysOnceItsToastIsGone()
    {
        Scene scene(songs(3));
        scene.page->click(itemNamed(scene.row(0), QStringLiteral("unlikeButton")));
        ToastHostBase *toasts = scene.page->toasts();
        QVERIFY(toasts->hasAction());
        scene.fixture.clock.advance(ToastHostBase::ShowMs + 1);
        scene.page->settle();
        QTRY_VERIFY(!toasts->active());
        toasts->triggerUndo(); // nothing left to undo
        scene.page->settle();
        QCOMPARE(scene.shownTitles(), (QStringList{"Song 2", "Song 3"}));
    }

    void tenThousandSongsScrollOnFewRows()
    {
        Scene scene(songs(10000));
        QVERIFY(scene.state);
        QCOMPARE(scene.state->count(), 10000);
        auto *list = qobject_cast<QQuickItem *>(scene.page->page()->property("list").value<QObject *>());
        QVERIFY(list);
        auto *content = list->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);

        // However far it scrolls, the rows that exist (shown or kept for reuse) stay few.
        const auto rowsMade = [&] {
            int made = 0;
            for (QQuickItem *child : content->childItems())
                made += child->objectName() == QLatin1String("likedSongRow");
            return made;
        };
        int most = 0;
        for (int step = 0; step < 40; ++step) {
            list->setProperty("contentY", list->property("contentY").toReal() + 777);
            scene.page->settle();
            most = std::max(most, rowsMade());
        }
        QVERIFY2(most <= 40, qPrintable(QStringLiteral("%1 rows made").arg(most)));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        scene.page->settle();
        QVERIFY(scene.row(9999));
        QCOMPARE(Scene::textOf(scene.row(9999), QStringLiteral("rowNumber")), QStringLiteral("10000"));
        QCOMPARE(scene.row(9999)->property("track").value<Track>().title, QStringLiteral("Song 10000"));
        QVERIFY(rowsMade() <= 40);

        // An unlike far down moves only the rows after it: the list stays where it was.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 5000), Q_ARG(int, 0));
        scene.page->settle();
        const qreal at = list->property("contentY").toReal();
        scene.page->click(itemNamed(scene.row(5002), QStringLiteral("unlikeButton")));
        QCOMPARE(scene.state->count(), 9999);
        QCOMPARE(list->property("contentY").toReal(), at);
        QCOMPARE(scene.row(5000)->property("track").value<Track>().title, QStringLiteral("Song 5001"));
        QCOMPARE(scene.row(5002)->property("track").value<Track>().title, QStringLiteral("Song 5004"));
    }

    void aRefreshOvertakenByANewerLoadShowsOnlyTheNewer()
    {
        // The real Spotify library on the Web API fake, in a store of its own.
        LinkedSpotifyRig rig;
        rig.api.setSavedTrackCount(2);
        SpotifyAccount *account = rig.account.get();
        AppOverrides overrides;
        overrides.player = std::make_unique<FakePlayer>();
        overrides.quality = std::make_unique<FakeQualityModel>();
        overrides.spotifyAccount = std::move(rig.account);
        overrides.spotifyClient = std::make_unique<SpotifyClient>(*account, rig.clock);
        overrides.recommendationEngine = [](const AppDataFolder &, ListenHistory &, MetadataService &) {
            return std::make_unique<FakeRecommendationEngine>();
        };
        overrides.accountSession = std::make_unique<FakeAccountSession>();
        overrides.librarySync = [](AccountSessionInterface &, LibrarySnapshot &) { return std::make_unique<FakeLibrarySync>(); };
        overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
        // Past the gates: welcomed, with an address and a password.
        boost::json::object settings;
        settings["welcomed"] = true;
        settings["user_email"] = "mira@gmail.com";
        settings["legal_version"] = 1;
        settings["seen_version"] = "1.1.2";
        auto app = std::make_unique<AppComposition>(rig.folder, settings, rig.clock, std::move(overrides));
        QVERIFY(QCoro::waitFor(app->store().securityState().setPassword(QStringLiteral("correct horse battery"))));
        auto page = std::make_unique<LikedPage>(app->store(), rig.clock);
        LikedSongsPageState *state = page->state;
        QVERIFY(state);
        QVERIFY(rig.linkAccount(*account));
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return state->count() == 2 && !state->loading(); }));

        // A refresh that waits for the Web API; Refresh is off meanwhile.
        rig.api.setSavedTrackCount(5);
        rig.api.hold(QStringLiteral("/v1/me/tracks"));
        page->settle();
        QQuickItem *refresh = page->one(QStringLiteral("refreshButton"));
        page->click(refresh);
        QVERIFY(state->loading());
        QVERIFY(!refresh->isEnabled());
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.api.heldCount() == 1; }));

        // Signed out and in again while it waits: a newer load, of seven songs.
        account->disconnect();
        QCOMPARE(state->count(), 0);
        rig.api.setSavedTrackCount(7);
        QVERIFY(rig.linkAccount(*account));
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return rig.api.heldCount() == 2; }));

        QList<int> counts;
        connect(state, &LikedSongsPageState::countChanged, this, [&] { counts.append(state->count()); });
        rig.api.releaseHeld();
        QVERIFY(LinkedSpotifyRig::waitUntil([&] { return !state->loading(); }));
        QTest::qWait(50);
        QCOMPARE(state->count(), 7);
        QVERIFY2(!counts.contains(5), "the overtaken refresh showed its songs");
        page->settle();
        QVERIFY(refresh->isEnabled());
        page.reset();
        app.reset();
    }
};

QTEST_MAIN(LikedSongsPageTest)
#include "liked_songs_page_test.moc"
