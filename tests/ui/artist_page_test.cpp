// The artist page as a user meets it, on the real QML over a store on the fake catalogue: while it
// loads the header shows the entry and Follow already works; loaded, its sections show; scrolling
// moves the header's layers and, past 310 px, brings the sticky bar; a top song plays the whole list
// from itself.

#include "support/fakes/audius/fake_audius.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "ui/artist/artist_page_state.h"

#include <QQmlEngineExtensionPlugin>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ArtistPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// The app's window over a store past its gates, with reduce motion on (no banners); open() puts
// Lumen Tide's page on top as a song's artist link does.
class Scene
{
public:
    Scene()
    {
        store = &fixture.startPastGates();
        store->setReduceMotion(true);
        view = std::make_unique<RootViewWindow>(*store, QSize(1500, 950), &fixture.clock);
    }

    bool open(const QString &source = QStringLiteral("audius"))
    {
        store->openArtist(QStringLiteral("nV3kq"), QColor(0x336699), std::nullopt, QStringLiteral("Lumen Tide"), source);
        if (!QTest::qWaitFor([this] { return shown(QStringLiteral("artistPage")) != nullptr; }, 5000))
            return false;
        page = one(QStringLiteral("artistPage"));
        state = page->property("state").value<ArtistPageState *>();
        QQuickTest::qWaitForPolish(&view->window);
        return state != nullptr;
    }
    QQuickItem *one(const QString &name) const { return view->item(name); }
    QQuickItem *shown(const QString &name) const
    {
        QQuickItem *item = one(name);
        return shownAndOpaque(item) ? item : nullptr;
    }
    QObject *scroller() const { return page->property("scroller").value<QObject *>(); }
    void scrollTo(double offset)
    {
        scroller()->setProperty("contentY", offset);
        QQuickTest::qWaitForPolish(&view->window);
    }

    StoreFixture fixture;
    AppStore *store = nullptr;
    std::unique_ptr<RootViewWindow> view;
    QQuickItem *page = nullptr;
    ArtistPageState *state = nullptr;
};

double translateY(QQuickItem *item)
{
    QQmlListReference transforms(item, "transform");
    if (transforms.count() == 0)
        return 0;
    return transforms.at(0)->property("y").toDouble();
}

} // namespace

class ArtistPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whileLoadingTheHeaderShowsTheEntryAndFollows()
    {
        Scene scene;
        QVERIFY(scene.view->root);
        // The artist's request waits until the test lets it answer.
        const auto gate = std::make_shared<PendingResult<bool>>();
        scene.fixture.spotifyClient->artistGate = gate;
        QVERIFY(scene.open(QStringLiteral("spotify")));
        QCOMPARE(scene.state->status(), ArtistPageState::Status::Loading);
        QCOMPARE(scene.one(QStringLiteral("artistName"))->property("text").toString(), QStringLiteral("Lumen Tide"));
        QVERIFY(!scene.shown(QStringLiteral("artistStats")));
        QVERIFY(scene.shown(QStringLiteral("avatarPlaceholder")));
        QVERIFY(scene.shown(QStringLiteral("headerGlow")));
        QVERIFY(scene.shown(QStringLiteral("artistLoading")));
        // Play and "Shuffle" wait, half faded, for songs.
        QCOMPARE(scene.one(QStringLiteral("headerPlay"))->opacity(), 0.5);
        QCOMPARE(scene.one(QStringLiteral("headerShuffle"))->opacity(), 0.5);
        QVERIFY(!scene.one(QStringLiteral("headerPlay"))->property("tappable").toBool());

        // Follow works already, with the entry's id and name.
        QQuickItem *follow = scene.one(QStringLiteral("follow-button"));
        pressAccessibly(follow);
        QVERIFY(scene.store->followingStore().isFollowing(QStringLiteral("spotify"), QStringLiteral("nV3kq")));
        QTRY_COMPARE(scene.one(QStringLiteral("followLabel"))->property("text").toString(), QStringLiteral("Following"));
        QCOMPARE(scene.store->followingStore().artists().first().name, QStringLiteral("Lumen Tide"));

        // The catalogue does not know the artist: the page says so, with "Back" and "Try again".
        gate->settle(true);
        QTRY_COMPARE(scene.state->status(), ArtistPageState::Status::Failed);
        QTRY_VERIFY(scene.shown(QStringLiteral("artistFailure")));
        QVERIFY(!scene.shown(QStringLiteral("artistHeader")));
        QVERIFY(scene.shown(QStringLiteral("backPill")));
    }

    void loadedItShowsItsSectionsAndScrollsUnderItsStickyBar()
    {
        FakeAudius audius;
        audius.exportEnvironment();
        Scene scene;
        QVERIFY(scene.view->root);
        QVERIFY(scene.open());
        QTRY_COMPARE_WITH_TIMEOUT(scene.state->status(), ArtistPageState::Status::Ready, 10000);
        QTRY_VERIFY(scene.shown(QStringLiteral("topSongsGrid")));
        QVERIFY(scene.shown(QStringLiteral("latestReleaseCard")));
        QVERIFY(scene.shown(QStringLiteral("artistStats")));
        QVERIFY(scene.one(QStringLiteral("artistStats"))->property("text").toString().startsWith(QStringLiteral("48K followers   ·   ")));
        QCOMPARE(scene.one(QStringLiteral("headerPlay"))->opacity(), 1.0);
        QTRY_VERIFY(scene.shown(QStringLiteral("artistAbout")));
        QTRY_VERIFY_WITH_TIMEOUT(scene.state->extrasReady(), 10000);

        QQuickItem *bar = scene.one(QStringLiteral("artistStickyBar"));
        QQuickItem *backdrop = scene.one(QStringLiteral("headerBackdrop"));
        scene.scrollTo(200);
        QCOMPARE(translateY(backdrop), 70.0);
        scene.scrollTo(310);
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!bar->isEnabled());
        scene.scrollTo(311);
        QTRY_VERIFY(bar->isVisible() && bar->opacity() == 1.0);
        QVERIFY(bar->isEnabled());
        scene.scrollTo(310);
        QTRY_VERIFY(!bar->isVisible());

        // The sticky bar's name goes back to the top.
        scene.scrollTo(600);
        QTRY_VERIFY(bar->isVisible());
        pressAccessibly(scene.one(QStringLiteral("stickyScrollTop")));
        QTRY_COMPARE(scene.scroller()->property("contentY").toDouble(), 0.0);

        // A top song plays the whole list from itself.
        QList<QQuickItem *> titles;
        QList<QQuickItem *> tiles;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("songTitle"))
                titles << item;
            if (item->objectName() == QLatin1String("topSongTile"))
                tiles << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(scene.one(QStringLiteral("topSongsGrid")));
        QCOMPARE(titles.size(), qMin(10, scene.state->topTrackCount()));
        QCOMPARE(tiles.size(), titles.size());
        QCOMPARE(titles.first()->property("text").toString(), QStringLiteral("Harbour Lights"));

        pressAccessibly(tiles.at(1));
        QCOMPARE(scene.fixture.player->plays.size(), 1);
        QCOMPARE(scene.fixture.player->queue(), scene.state->topTrackList());
        QCOMPARE(scene.fixture.player->lastIndex, std::optional<int>(1));
    }
};

QTEST_MAIN(ArtistPageTest)
#include "artist_page_test.moc"
