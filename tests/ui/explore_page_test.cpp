// The Explore page as a user meets it, on the real QML over a store on fake services: the feed's
// tiles and sections, a tap that plays the tab's whole list from the tapped song, the
// made-for-you header's "New mix", a genre chip's own feed, a failed first page with its retry,
// and the fresh-drops strip turning on the manual clock (held by the pointer, by reduce motion and
// by an idle user; a dot still chooses).

#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/browse/explore_page_state.h"
#include "ui/browse/fresh_drops_ticker_state.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"
#include "ui/shell/store_track_actions.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>
#include <stdexcept>

// Q_IMPORT_QML_PLUGIN makes the test refer to a statically linked plugin class. Without that
// reference the linker may drop the plugin, and the QML import of its module then fails when the
// page is loaded.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)

namespace {

// The number goes into both the id and the title, so a test can name a track by its place and
// build it again later: song("pop", 2) has the id "pop2", the title "pop song 2" and, as 2 is
// even, the artist "Bo". Odd numbers give "Ana".
Track song(const QString &prefix, int number)
{
    Track track;
    track.id = prefix + QString::number(number);
    track.title = QStringLiteral("%1 song %2").arg(prefix).arg(number);
    track.artist = number % 2 ? QStringLiteral("Ana") : QStringLiteral("Bo");
    track.duration = 180;
    return track;
}

// Numbers run from 0, so songs("pop", 30) holds pop0 to pop29, and a list index equals the number
// in the id until something is filtered out.
QList<Track> songs(const QString &prefix, int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list << song(prefix, i);
    return list;
}

// Walks the visual tree depth first, a parent before its children. The root itself is not tested,
// a match does not stop the search below it, and results are appended to whatever the list already
// holds.
void collect(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (wanted(child))
            found << child;
        collect(child, wanted, found);
    }
}

// An item at opacity 0 still reports itself visible, so the opacity of each ancestor is checked
// too. Position is not looked at: an item scrolled or clipped out of the window still counts as
// shown.
bool shown(const QQuickItem *item)
{
    for (const QQuickItem *step = item; step; step = step->parentItem()) {
        if (!step->isVisible() || step->opacity() <= 0)
            return false;
    }
    return true;
}

QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collect(root, [&](QQuickItem *item) { return item->objectName() == name && shown(item); }, found);
    return found;
}

// The Explore page in a window over the store; the store's Player and engine are fakes, its
// fresh drops the real loader on services that do not answer (so the strip shows quotations).
class Scene
{
public:
    Scene()
    {
        // The store and the engine live in the fixture; the scene only keeps pointers to them.
        store = &fixture.startPastGates();
        engine = fixture.engine;
        // The ScreenContexts object is a temporary that ends with this statement, and only the
        // address of the kit it refers to is kept. The contexts are set on the engine here, before
        // load() creates a page that needs them.
        kit = &ScreenContexts(qml, store, &fixture.clock).kit;
        // Reduced motion is the default for these tests, so positions can be compared without
        // waiting for animations. The fresh-drops test turns it off again.
        kit->environment().setReduceMotion(true);
        actions = std::make_unique<StoreTrackActions>(*store);
        kit->tracks().setActions(actions.get());
        qml.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1300, 1000);
        window.show();
        // The result is only stored here, because a QVERIFY in a constructor could not stop the
        // test. init() checks it, and Qt Test skips the test function when init() fails.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    ~Scene()
    {
        // The page goes first, while the engine, the kit and the actions it uses still exist. The
        // kit's raw pointer to the actions is then cleared before the unique_ptr deletes them.
        page.reset();
        kit->tracks().setActions(nullptr);
    }

    // Kept apart from the constructor so that a test can fill the fake engine, hide songs or
    // change the environment before the page exists. Returns false when the QML has errors, the
    // root is not an item, or the page has no state object.
    bool load()
    {
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Tallowen/Browse/ExplorePage.qml")));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        page.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!page)
            return false;
        // This only places the page in the window's scene. Ownership stays with the unique_ptr.
        page->setParentItem(window.contentItem());
        page->setSize(window.size());
        state = page->property("state").value<ExplorePageState *>();
        // Polishing runs the pending layouts, so items have their final places before a test looks
        // them up or clicks them.
        QQuickTest::qWaitForPolish(&window);
        return state != nullptr;
    }
    // Gives the first shown match, or null when the item is missing or hidden, so a test can check
    // absence with a plain negation. Where an item appears late, wait for it with QTRY_VERIFY
    // before using the pointer.
    QQuickItem *one(const QString &name) const
    {
        const QList<QQuickItem *> found = named(window.contentItem(), name);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Sends a real mouse press and release to the window at the item's centre. Whatever lies on
    // top there receives it, so the item must not be null and its centre must be inside the window
    // and uncovered.
    void click(QQuickItem *item)
    {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void settle()
    {
        fixture.clock.runDue();
        QTest::qWait(20);
        QQuickTest::qWaitForPolish(&window);
    }

    // Declared first and so destroyed last: the actions, the QML engine and the window all go
    // before the store and the fakes they refer to.
    StoreFixture fixture;
    AppStore *store = nullptr;
    FakeRecommendationEngine *engine = nullptr;
    std::unique_ptr<StoreTrackActions> actions;
    QQmlEngine qml;
    KitContext *kit = nullptr;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    // Null until load() succeeds, and not to be used once the page is reset.
    ExplorePageState *state = nullptr;
    bool exposed = false;
};

} // namespace

class ExplorePageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Scene> m_scene;

private Q_SLOTS:
    // Each test gets a scene of its own, so the fakes' counters, such as plays and
    // forcedRefreshes, do not carry over from one test to the next.
    void init()
    {
        m_scene = std::make_unique<Scene>();
        QVERIFY(m_scene->exposed);
    }
    // Qt Test calls this after a failed test too, so the old window and engine are gone before the
    // next scene is built.
    void cleanup()
    {
        m_scene.reset();
    }

    void aTapPlaysTheTabsWholeListFromTheSong()
    {
        Scene &scene = *m_scene;
        scene.engine->genrePages.insert(QStringLiteral("@0"), songs(QStringLiteral("pop"), 30));
        // Hidden before the page loads, so the list leaves it out: 30 songs less pop2 makes the 29
        // expected below, and index 2 is then pop3.
        scene.store->setSongHidden(song(QStringLiteral("pop"), 2));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.state->list()->count(), 29);
        QTRY_VERIFY(scene.one(QStringLiteral("spotlightCard")));
        QTRY_VERIFY(scene.one(QStringLiteral("feedSection_mosaic")));
        QCOMPARE(scene.state->sectionTitle(scene.state->sections()->plans().first()), QStringLiteral("Picked for you"));

        // The mosaic's tiles are songs 1 to 5 of the visible list.
        QList<QQuickItem *> tiles;
        collect(scene.one(QStringLiteral("feedSection_mosaic")), [](QQuickItem *item) {
            return item->objectName() == QLatin1String("feedTile") && shown(item);
        }, tiles);
        QVERIFY(!tiles.isEmpty());
        QQuickItem *tile = tiles.at(1);
        // The index is read from the tile, since the order in which the search finds tiles need
        // not be the order of the list. It counts from the start of the tab's whole list, not from
        // the start of the mosaic.
        const int index = tile->property("index").toInt();
        scene.click(tile);
        QTRY_COMPARE(scene.fixture.player->plays.size(), 1);
        const QList<Track> queue = scene.fixture.player->queue();
        // All 29 songs are queued, including those before the tapped one. The tap only decides the
        // index at which playing starts.
        QCOMPARE(queue.size(), 29);
        QCOMPARE(queue, scene.state->list()->tracks());
        QCOMPARE(*scene.fixture.player->lastIndex, index);
        QCOMPARE(scene.fixture.player->plays.first().id, queue.at(index).id);
        for (const Track &track : queue)
            QVERIFY(track.id != QStringLiteral("pop2"));

        // The same tile again pauses the song, the queue stays.
        scene.click(tile);
        QTRY_COMPARE(scene.fixture.player->toggles, 1);
        QCOMPARE(scene.fixture.player->plays.size(), 1);
    }

    void theMadeForYouHeaderAsksForANewMix()
    {
        Scene &scene = *m_scene;
        QVERIFY(scene.load());
        // No mix, idle, no favourite yet: the hint and no button.
        QTRY_VERIFY(scene.one(QStringLiteral("madeForYouHint")));
        QVERIFY(!scene.one(QStringLiteral("newMixButton")));

        scene.engine->top = {ArtistAffinity{QStringLiteral("Ana"), 0.8, QString()}};
        scene.engine->builtAt = 1000;
        // The mix comes last because the two assignments above are plain fields that announce
        // nothing by themselves.
        scene.engine->setMix(songs(QStringLiteral("mix"), 12), {QStringLiteral("Ana"), QStringLiteral("Bo")});
        QTRY_VERIFY(scene.one(QStringLiteral("newMixButton")));
        QVERIFY(!scene.one(QStringLiteral("madeForYouHint")));
        // The top artists hold only Ana, so "and Bo" can only come from the mix.
        QCOMPARE(scene.one(QStringLiteral("madeForYouLine"))->property("text").toString(),
                 QStringLiteral("Because you listen to Ana and Bo"));
        scene.click(scene.one(QStringLiteral("newMixButton")));
        QTRY_COMPARE(scene.engine->forcedRefreshes, 1);

        // While it builds the button is busy and takes no tap.
        scene.engine->isBuilding = true;
        // Writing isBuilding sends no signal, so changed() is emitted by hand to make the page
        // read it again.
        Q_EMIT scene.engine->changed();
        QTRY_COMPARE(scene.one(QStringLiteral("newMixButton"))->property("busy").toBool(), true);
        scene.click(scene.one(QStringLiteral("newMixButton")));
        // The count is already 1, so a QTRY_COMPARE would pass at once. The fixed wait gives an
        // unwanted second refresh time to show up.
        QTest::qWait(50);
        QCOMPARE(scene.engine->forcedRefreshes, 1);
    }

    void aGenreChipShowsItsOwnFeed()
    {
        Scene &scene = *m_scene;
        scene.engine->genrePages.insert(QStringLiteral("@0"), songs(QStringLiteral("pop"), 12));
        scene.engine->genrePages.insert(QStringLiteral("Electronic@0"), songs(QStringLiteral("synth"), 12));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.state->list()->count(), 12);
        QQuickItem *chip = scene.one(QStringLiteral("genreChip_Electronic"));
        QVERIFY(chip);
        scene.click(chip);
        QTRY_COMPARE(scene.state->selectedTab(), 1);
        QTRY_COMPARE(scene.state->list()->count(), 12);
        // Both feeds have 12 songs, so the count cannot tell them apart; the id of the first song
        // can.
        QCOMPARE(scene.state->list()->at(0).id, QStringLiteral("synth0"));
        QVERIFY(scene.one(QStringLiteral("genreTitleRow")));
        QVERIFY(!scene.one(QStringLiteral("madeForYouHeader")));
        // With reduce motion the pill stands under the chip at once.
        QQuickItem *pill = scene.one(QStringLiteral("genrePill"));
        QCOMPARE(pill->x(), 86.0);
        QCOMPARE(pill->width(), 102.0);
    }

    void aFailedFirstPageOffersARetry()
    {
        Scene &scene = *m_scene;
        bool failing = true;
        // The co_return makes this lambda a coroutine, so the exception is kept in the task and
        // reaches whoever awaits it, as a failed request would. The lambda refers to the local
        // flag, and its captures live in the lambda object, so no call may still be running when
        // the test returns or genreFeed is replaced.
        scene.engine->genreFeed = [&](QString, int) -> QCoro::Task<QList<Track>> {
            if (failing)
                throw std::runtime_error("Couldn’t reach the service.");
            co_return songs(QStringLiteral("back"), 10);
        };
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.one(QStringLiteral("exploreFailure")));
        QVERIFY(!scene.one(QStringLiteral("spotlightCard")));
        QVERIFY(!scene.one(QStringLiteral("feedFooter")));
        failing = false;
        // The name belongs to a kind of button, not to this one, so the lookup relies on the retry
        // being the first filled button shown.
        QQuickItem *retry = scene.one(QStringLiteral("filledButton"));
        QVERIFY(retry);
        scene.click(retry);
        QTRY_VERIFY(scene.one(QStringLiteral("spotlightCard")));
        QVERIFY(!scene.one(QStringLiteral("exploreFailure")));
    }

    void theFreshDropsTurnOnTheClock()
    {
        Scene &scene = *m_scene;
        // Set before loading, because the strip does not turn under reduced motion.
        scene.kit->environment().setReduceMotion(false);
        QVERIFY(scene.load());
        QQuickItem *strip = scene.one(QStringLiteral("freshDropsTicker"));
        QVERIFY(strip);
        auto *ticker = strip->property("ticker").value<FreshDropsTickerState *>();
        QVERIFY(ticker);
        // Nothing cached and no feed answering: three quotations, turning.
        QTRY_COMPARE(ticker->count(), 3);
        // The clock must not be advanced before the strip is rotating, since the 7000 ms below are
        // counted from the start of its timer.
        QTRY_VERIFY(ticker->isRotating());
        QCOMPARE(ticker->index(), 0);
        QCOMPARE(ticker->eyebrow(0), QStringLiteral("WORDS ON MUSIC"));
        QVERIFY(!ticker->openable(0));

        // The two steps, 6999 and then 1, pin the turn to exactly 7000 ms.
        scene.fixture.clock.advance(6999);
        QCOMPARE(ticker->index(), 0);
        scene.fixture.clock.advance(1);
        QCOMPARE(ticker->index(), 1);
        scene.fixture.clock.advance(7000);
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 0); // after the last card, the first again

        // The pointer over the strip holds it; leaving lets the next tick move on.
        ticker->setHovered(true);
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 0);
        ticker->setHovered(false);
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 1);

        // Reduce motion, or an idle user, holds it too; a dot still chooses.
        scene.kit->environment().setReduceMotion(true);
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 1);
        // Each hold is lifted before the next one is tried, so reduced motion, Lite quality and an
        // idle user are each shown to stop the strip alone.
        scene.kit->environment().setReduceMotion(false);
        scene.kit->environment().setQuality(KitEnvironment::Quality::Lite);
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 1);
        scene.kit->environment().setQuality(KitEnvironment::Quality::Full);
        scene.kit->environment().setUserActive(false);
        // Two whole periods pass and the card stays the same.
        scene.fixture.clock.advance(14000);
        QCOMPARE(ticker->index(), 1);
        ticker->select(2);
        QCOMPARE(ticker->index(), 2);
        scene.kit->environment().setUserActive(true);
        // From the chosen card 2, one turn wraps round to card 0, so the rotation goes on from the
        // user's choice.
        scene.fixture.clock.advance(7000);
        QCOMPARE(ticker->index(), 0);
    }
};

QTEST_MAIN(ExplorePageTest)
#include "explore_page_test.moc"
