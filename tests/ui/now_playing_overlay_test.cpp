// The real now-playing overlay in a 1360 x 860 window, over a store on fake services and a real
// Player on a fake engine and a manual clock.

#include "player/player.h"
#include "support/manual_clock.h"
#include "support/picture_bytes.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/kit/covers/local_cover_store.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/nowplaying/now_playing_open_motion.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The QML modules are linked in as static plugins, so each one has to be named here. Without that
// the imports in the overlay's QML would find no types.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)

namespace {

using Status = NowPlayingOpenMotion::Status;

Track song(const QString &id, const QString &artwork = {})
{
    Track track;
    track.id = id;
    track.title = QStringLiteral("Song ") + id;
    track.artist = QStringLiteral("Artist ") + id;
    track.duration = 200;
    track.artwork = artwork;
    return track;
}

// The ids run from "0" to count - 1, so songs(4) played from index 0 leaves three songs to come.
QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 0; i < count; ++i)
        list.append(song(QString::number(i)));
    return list;
}

// Takes the item's own rectangle through its parents' positions and transforms, so the result can
// be held against window coordinates. The item has to exist, since it is read without a null
// check.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Compares each component with an absolute tolerance of 0.01, because values such as 240.4 and
// 367.2 pick up rounding on the way through the layout and the mapping.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 && qAbs(a.width() - b.width()) < 0.01
        && qAbs(a.height() - b.height()) < 0.01;
}

// Holds the overlay with everything it runs on. The order of the members matters: they are
// destroyed from the bottom up, so the overlay goes first, then the window and the QML engine, and
// the Player it was given goes after them. The clock and the store's player are filled in by
// openWindow() after construction, so play() and clock() work only on a window made there.
class OverlayWindow
{
public:
    OverlayWindow(AppStore &store, ManualClock &clock, QSize size = QSize(1360, 860))
    {
        kit = &ScreenContexts(qmlEngine, &store, &clock).kit;
        auto engineOwned = std::make_unique<FakeAudioEngine>(clock);
        // Has to come before the Player is made, because the engine is moved into it and this
        // pointer is null afterwards.
        engineOwned->setDefaultDuration(200000);
        player = std::make_unique<Player>(clock, std::move(engineOwned), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
        player->setAutoplay(false);

        qmlEngine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
        QQmlComponent component(&qmlEngine, QUrl(QStringLiteral("qrc:/Tallowen/NowPlaying/NowPlayingOverlay.qml")));
        if (!component.isReady()) {
            // An early return leaves the overlay null, and the tests find out only when they look
            // at it; the warning is what says why.
            qWarning() << component.errorString();
            return;
        }
        // The player goes in as an initial property, so it is set before the overlay's bindings
        // are first evaluated.
        QObject *created = component.createWithInitialProperties({{QStringLiteral("player"), QVariant::fromValue<QObject *>(player.get())}});
        overlay.reset(qobject_cast<QQuickItem *>(created));
        if (!overlay) {
            qWarning() << component.errorString();
            return;
        }
        // Sets the visual parent only, which puts the overlay into the window's scene. Ownership
        // stays with the unique_ptr.
        overlay->setParentItem(window.contentItem());
        overlay->setSize(size);
        // The overlay is the context object of both connections, so they end with it and a later
        // size change of the window cannot reach a destroyed item.
        QObject::connect(&window, &QQuickWindow::widthChanged, overlay.get(), [this] { overlay->setWidth(window.width()); });
        QObject::connect(&window, &QQuickWindow::heightChanged, overlay.get(), [this] { overlay->setHeight(window.height()); });
        window.show();
    }

    NowPlayingOpenMotion *motion() const { return overlay->property("motion").value<NowPlayingOpenMotion *>(); }
    QQuickItem *item(const QString &name) const { return itemNamed(window.contentItem(), name); }
    // Starts the song on the overlay's own Player, then gives the same song to the store's player.
    // The manual clock stands still by itself, so it is moved on for the engine to get going. The
    // index must lie inside the queue.
    void play(const QList<Track> &queue, int index = 0)
    {
        player->play(queue.at(index), queue, index);
        clock().advance(1000);
        // The store opens the overlay only while its own Player has a song.
        storePlayer->setCurrentTrack(queue.at(index));
    }
    ManualClock &clock() const { return *m_clock; }

    ManualClock *m_clock = nullptr;
    FakePlayer *storePlayer = nullptr;
    std::unique_ptr<Player> player;
    QQmlEngine qmlEngine;
    KitContext *kit = nullptr;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> overlay;
};

// The fixture must outlive the window, which keeps pointers to its clock and player. The tests
// therefore declare the fixture first.
std::unique_ptr<OverlayWindow> openWindow(StoreFixture &fixture, QSize size = QSize(1360, 860))
{
    auto window = std::make_unique<OverlayWindow>(fixture.store(), fixture.clock, size);
    window->m_clock = &fixture.clock;
    window->storePlayer = fixture.player;
    return window;
}

} // namespace

class NowPlayingOverlayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both rows follow the same proportions. The cover is 0.27 of the window's width and sits 6
    // above the vertical middle: 0.27 x 1360 = 367.2 and (860 - 367.2) / 2 - 6 = 240.4. The Up
    // Next panel ends 48 from the right and bottom edges: 1032 + 280 = 1360 - 48 and 92 + 720 =
    // 860 - 48.
    void opensToTheGeometryAndClosesWithEscape_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("cover");
        QTest::addColumn<QRectF>("upNext");
        QTest::addColumn<double>("controlsLeft");
        QTest::addColumn<double>("controlsWidth");
        QTest::newRow("1360 x 860") << QSize(1360, 860) << QRectF(72, 240.4, 367.2, 367.2)
                                    << QRectF(1032, 92, 280, 720) << 626.736 << 328.0;
        QTest::newRow("1000 x 700") << QSize(1000, 700) << QRectF(72, 209, 270, 270)
                                    << QRectF(672, 92, 280, 560) << 492.6 << 300.0;
    }

    void opensToTheGeometryAndClosesWithEscape()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, cover);
        QFETCH(QRectF, upNext);
        QFETCH(double, controlsLeft);
        QFETCH(double, controlsWidth);
        StoreFixture fixture;
        fixture.startPastGates();
        auto window = openWindow(fixture, size);
        QVERIFY(window->overlay);
        QVERIFY(QTest::qWaitForWindowExposed(&window->window));
        window->play(songs(4));
        QCOMPARE(window->player->state(), PlayState::Playing);

        QStringList flags;
        // Reads the overlay's own properties at the moment the status changes, so the log shows
        // whether they are already up to date when the signal arrives.
        QObject::connect(window->motion(), &NowPlayingOpenMotion::statusChanged, window->overlay.get(), [&] {
            flags << QStringLiteral("%1%2").arg(window->overlay->property("fullyOpen").toBool() ? "open" : "-",
                                                window->overlay->property("shown").toBool() ? "+shown" : "");
        });
        fixture.store().openNowPlaying();
        QTRY_VERIFY(window->overlay->property("fullyOpen").toBool());
        QVERIFY(window->overlay->hasActiveFocus());

        QVERIFY(near(sceneRect(window->item(QStringLiteral("stageCover"))), cover));
        QVERIFY(near(sceneRect(window->item(QStringLiteral("upNextPanel"))), upNext));
        QQuickItem *controls = window->item(QStringLiteral("nowPlayingControls"));
        QVERIFY(qAbs(sceneRect(controls).x() - controlsLeft) < 0.01);
        QCOMPARE(controls->width(), controlsWidth);
        // The controls stand in the middle of the window's height.
        QVERIFY(qAbs(sceneRect(controls).center().y() - size.height() / 2.0) < 1);
        // The record stands out of the cover while the song plays.
        QQuickItem *record = window->item(QStringLiteral("stageRecord"));
        // Polled, as the record may still be moving when the overlay is fully open. At 1360 wide
        // it ends at 72 + 0.44 x 367.2 = 233.568.
        QTRY_VERIFY(qAbs(sceneRect(record).x() - (cover.x() + 0.44 * cover.width())) < 0.01);
        QCOMPARE(window->item(QStringLiteral("upNextCount"))->property("text").toString(), QStringLiteral("3 songs"));

        QTest::keyClick(&window->window, Qt::Key_Escape);
        // The store closes at once on the key, while the overlay stays shown until the closing run
        // has ended.
        QVERIFY(!fixture.store().nowPlayingOpen());
        QTRY_VERIFY(!window->overlay->property("shown").toBool());
        QVERIFY(!window->overlay->isVisible());
        QVERIFY(!window->item(QStringLiteral("nowPlayingStage")));
        // One entry for each status: opening, open, closing, closed. "open" appears only at rest
        // in the open state, and "+shown" goes only with the last change.
        QCOMPARE(flags, QStringList({"-+shown", "open+shown", "-+shown", "-"}));
    }

    void nothingIsDrawnWhileClosed()
    {
        StoreFixture fixture;
        fixture.startPastGates();
        auto window = openWindow(fixture);
        QVERIFY(QTest::qWaitForWindowExposed(&window->window));
        // Open while the store has a song but the overlay's Player has none: nothing shows and
        // no opening starts.
        fixture.player->setCurrentTrack(song(QStringLiteral("elsewhere")));
        fixture.store().openNowPlaying();
        QVERIFY(fixture.store().nowPlayingOpen());
        // The motion decides in a later turn of the event loop. Without this turn the status would
        // still be Dismissed whatever the decision was.
        QCoreApplication::processEvents();
        QCOMPARE(window->motion()->status(), Status::Dismissed);
        fixture.store().closeNowPlaying();

        window->play(songs(3));
        // Lets the frames from showing the window and starting the song pass before the spy begins
        // to count.
        QTest::qWait(100);
        QSignalSpy frames(&window->window, &QQuickWindow::frameSwapped);
        // Takes the manual clock on by 40 x 250 = 10000 with the song playing, so updates driven
        // by the position would have their chance to cause a frame.
        for (int i = 0; i < 40; ++i) {
            window->clock().advance(250);
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
        QCOMPARE(frames.count(), 0);
        QVERIFY(!window->overlay->isVisible());
        QVERIFY(!window->item(QStringLiteral("nowPlayingStage")));
        QVERIFY(!window->item(QStringLiteral("coverBackdrop")));
    }

    void liteModeShowsTheGradientEvenWithABackdropMade()
    {
        StoreFixture fixture;
        fixture.startPastGates();
        auto window = openWindow(fixture);
        QVERIFY(QTest::qWaitForWindowExposed(&window->window));
        // The registered cover's string becomes the song's artwork, so it has to be made before
        // the song is played.
        const QString artwork = window->kit->localCovers().registerCover(QStringLiteral("cover"), pictureBytes(QSize(64, 64), QColor(0xC0, 0x40, 0x30)));
        window->play({song(QStringLiteral("a"), artwork)});
        fixture.store().openNowPlaying();
        QTRY_VERIFY(window->overlay->property("fullyOpen").toBool());
        QQuickItem *backdrop = window->item(QStringLiteral("coverBackdrop"));
        QTRY_VERIFY(backdrop->property("showsImage").toBool());
        QVERIFY(window->item(QStringLiteral("coverGlow"))->isVisible());
        // The drift runs in the full mode while the song plays.
        QVERIFY(backdrop->property("drift").value<QObject *>()->property("running").toBool());

        // The checks after this do not poll: the backdrop has to follow the quality setting at
        // once, although its picture is already there.
        window->kit->environment().setQuality(KitEnvironment::Quality::Lite);
        QVERIFY(!backdrop->property("showsImage").toBool());
        QVERIFY(window->item(QStringLiteral("backdropGradient"))->isVisible());
        QVERIFY(!backdrop->property("drift").value<QObject *>()->property("running").toBool());
        // Lite mode: no song effects, no turning record.
        QQuickItem *effects = window->item(QStringLiteral("songEffectsLayer"));
        QVERIFY(!effects->property("schedule").value<QObject *>()->property("enabled").toBool());
        QVERIFY(!window->item(QStringLiteral("stageRecord"))->property("spinning").toBool());
    }

    void upNextShowsSixtyRowsAndCountsThemAll()
    {
        StoreFixture fixture;
        fixture.startPastGates();
        auto window = openWindow(fixture);
        QVERIFY(QTest::qWaitForWindowExposed(&window->window));
        window->play(songs(62));
        fixture.store().openNowPlaying();
        QTRY_VERIFY(window->overlay->property("fullyOpen").toBool());
        QQuickItem *list = window->item(QStringLiteral("upNextList"));
        // Of 62 songs one is playing and 61 are to come. The list stops at 60 rows, while the
        // label counts all 61.
        QCOMPARE(list->property("count").toInt(), 60);
        QCOMPARE(window->item(QStringLiteral("upNextCount"))->property("text").toString(), QStringLiteral("61 songs"));

        // The lyrics tab swaps Up Next for the lyrics and the record goes.
        fixture.store().setLyricsOpen(true);
        QTRY_VERIFY(!window->item(QStringLiteral("upNextPanel")));
        QVERIFY(window->item(QStringLiteral("lyricsPanel")));
        QVERIFY(!window->item(QStringLiteral("stageRecord"))->isVisible());
    }

    void withReduceMotionBothWaysTakeOneMillisecond()
    {
        StoreFixture fixture;
        fixture.startPastGates();
        fixture.store().setReduceMotion(true);
        auto window = openWindow(fixture);
        QVERIFY(QTest::qWaitForWindowExposed(&window->window));
        window->play(songs(2));
        fixture.store().openNowPlaying();
        QTRY_VERIFY(window->overlay->property("fullyOpen").toBool());
        // The duration belongs to the latest run, so it is read once after the opening and again
        // after the closing.
        QCOMPARE(window->motion()->duration(), 1);
        fixture.store().closeNowPlaying();
        QTRY_VERIFY(!window->overlay->property("shown").toBool());
        QCOMPARE(window->motion()->duration(), 1);
        QVERIFY(!window->overlay->isVisible());
    }
};

QTEST_MAIN(NowPlayingOverlayTest)
#include "now_playing_overlay_test.moc"
