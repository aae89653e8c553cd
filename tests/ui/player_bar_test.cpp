// The real player bar in a window, over a store on fake services and a real Player on a fake
// engine and a manual clock.

#include "support/manual_clock.h"
#include "player/player.h"
#include "player/sleep/sleep_timer.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/store_fixture.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/text/text_formats.h"
#include "support/records/test_records.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

// Drives the QML player bar with synthetic mouse and wheel input and checks both what its items
// show and what the Player behind it does. All tests but the last build a StoreFixture and a
// BarWindow, find items by name and send clicks at their scene positions. Two kinds of time are in
// play: the fixture's manual clock moves the player, the sleep timer and, on request, the kit's
// timers, while layout and animations need the real event loop and are awaited with QTRY macros.
// The modules are static QML plugins, so they must be imported here before an engine can load
// their types.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)

namespace {

// QTest's mouse functions take window coordinates, so the item's middle is mapped to the scene and
// rounded to a whole pixel. A 40 x 40 item at scene (100, 300) gives (120, 320).
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Each song lasts 200 s, the same as the 200000 ms set on the fake engine in BarWindow. The tests
// count on it: the total reads 3:20 and a quarter of the track is 50 s.
Track song(const QString &id)
{
    return testSong(id, {.artist = QStringLiteral("Artist ") + id, .seconds = 200});
}

// What the bar's kit is set to before the bar loads.
struct KitSettings {
    // Needed where a test steps through the sleep panel's 220 ms closing delay to the millisecond.
    // Such a test must advance the clock itself, or the panel stays open.
    bool onTestClock = false; // the kit's timers on the test's clock instead of the system's
    bool reduceMotion = false;
};

// The bar 800 x 68 in a window, on a real Player.
class BarWindow
{
public:
    // Sets up the kit first, then the player, then the bar, so that the bar sees its final
    // settings and a live player from its first binding on. A load failure is logged and leaves
    // the bar member null, so each test checks that member before it touches an item.
    BarWindow(AppStore &store, Clock &clock, KitSettings settings = {})
    {
        // The ScreenContexts object is a temporary that ends with this statement. The pointer kept
        // here relies on the KitContext living on without it.
        kit = &ScreenContexts(qmlEngine, &store, settings.onTestClock ? &clock : nullptr).kit;
        kit->environment().setReduceMotion(settings.reduceMotion);
        auto engineOwned = std::make_unique<FakeAudioEngine>(clock);
        // The raw pointer is taken before the engine moves into the Player, which then owns it. It
        // may be used only as long as the player lives.
        engine = engineOwned.get();
        engine->setDefaultDuration(200000);
        auto filesOwned = std::make_unique<FakeSongFiles>();
        // The state is shared, so a test can still mark songs as failing after the file service
        // itself has moved into the Player.
        files = filesOwned->state();
        player = std::make_unique<Player>(clock, std::move(engineOwned), std::move(filesOwned), 0.8, std::nullopt);

        qmlEngine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1000, 400);
        QQmlComponent component(&qmlEngine, QUrl(QStringLiteral("qrc:/Tallowen/NowPlaying/PlayerBar.qml")));
        // An import that cannot be found or a QML syntax error shows up here, before anything is
        // created.
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return;
        }
        // As an initial property the player is in place before the component completes, so the
        // bar's bindings do not first have to run against a missing player.
        QObject *created = component.createWithInitialProperties({{QStringLiteral("player"), QVariant::fromValue<QObject *>(player.get())}});
        // The cast gives null both when creation failed and when the root object is not an item,
        // so the one check below covers both.
        bar.reset(qobject_cast<QQuickItem *>(created));
        if (!bar) {
            qWarning() << component.errorString();
            return;
        }
        // This sets the visual parent only. The unique_ptr still owns the bar.
        bar->setParentItem(window.contentItem());
        // The bar covers x 100 to 900 and y 300 to 368 of the 1000 x 400 window. That leaves room
        // above it for the sleep panel and a free corner at (5, 5) for clicks outside.
        bar->setPosition(QPointF(100, 300));
        bar->setSize(QSizeF(800, 68));
        window.show();
    }

    // Searches the whole window rather than the bar, so a popover is found wherever in the scene
    // it is placed. Null means there is no such item, which tests use to check that a popover has
    // closed.
    QQuickItem *item(const QString &name) const { return itemNamed(window.contentItem(), name); }
    // The item must exist, since the result of the lookup is used without a null check.
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
    void click(QQuickItem *item) { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(item)); }
    // Taps the moon and waits until the sleep-timer popover has opened all the way.
    bool openSleepPanel()
    {
        // The popover is looked up again on every poll because it exists only once the tap has
        // been handled. The result is false if it is not fully open within qWaitFor's default
        // timeout, so callers have to verify it.
        click(item(QStringLiteral("sleepTimerPress")));
        return QTest::qWaitFor([&] {
            QQuickItem *popover = item(QStringLiteral("sleepTimerPopover"));
            return popover && popover->property("t").toDouble() == 1.0;
        });
    }

    // Not owned: it points into the player.
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<FakeSongFiles::State> files;
    std::unique_ptr<Player> player;
    // Members are destroyed in reverse order: the bar, the window, the QML engine and then the
    // player. Keep the player above the engine and the bar last, so that no binding outlives the
    // player it reads and no item outlives its engine.
    QQmlEngine qmlEngine;
    KitContext *kit = nullptr;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> bar;
};

// The item's full box in scene coordinates, so that items with different parents can be compared.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The space between two items of the bar, left to right.
double gapBetween(QQuickItem *left, QQuickItem *right)
{
    // An item ending at x 300 and the next starting at x 322 give 22. Overlapping items give a
    // negative gap.
    return sceneRect(right).left() - sceneRect(left).right();
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its own fixture and
// window, so no test depends on what an earlier one left behind.
class PlayerBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutASongTheBarInvites()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        // Clicks go to positions read from the items, so the window has to be on screen before
        // they are sent.
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QCOMPARE(bar.text(QStringLiteral("barTitle")), QStringLiteral("Pick a song to play"));
        QCOMPARE(bar.text(QStringLiteral("barMessage")), QStringLiteral("Your next favourite is waiting"));
        QVERIFY(shownAndOpaque(bar.item(QStringLiteral("emptyDisc"))));
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("lyricsButton"))));
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("addToPlaylistButton"))));
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("playerLikeButton"))));
        // Without a duration there is nothing to count, so both time labels show the placeholder
        // and not 0:00.
        QCOMPARE(bar.text(QStringLiteral("elapsedLabel")), QStringLiteral("-:--"));
        QCOMPARE(bar.text(QStringLiteral("rightLabel")), QStringLiteral("-:--"));
        // Tapping the cover or the title opens nothing.
        bar.click(bar.item(QStringLiteral("spinningCoverDisc")));
        bar.click(bar.item(QStringLiteral("titleBlock")));
        QVERIFY(!fixture.store().nowPlayingOpen());
    }

    void aPlayingSongShowsItsTitleAndTimes()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        bar.player->play(song(QStringLiteral("a")));
        // Playback gets 2 s into the song and then stands still, because the manual clock moves
        // only when told to. The labels below can therefore be compared exactly.
        fixture.clock.advance(2000);
        QCOMPARE(bar.player->state(), PlayState::Playing);
        QCOMPARE(bar.text(QStringLiteral("barTitle")), QStringLiteral("Song a"));
        QCOMPARE(bar.text(QStringLiteral("barArtist")), QStringLiteral("Artist a"));
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("barMessage"))));
        QVERIFY(shownAndOpaque(bar.item(QStringLiteral("lyricsButton"))));
        QVERIFY(shownAndOpaque(bar.item(QStringLiteral("playerLikeButton"))));
        // Spotify is not linked: no add-to-playlist button.
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("addToPlaylistButton"))));
        QQuickItem *disc = bar.item(QStringLiteral("spinningCoverDisc"));
        // Two properties are checked apart: quality mode and reduce motion switch off spin, while
        // an absent user stops turning.
        QVERIFY(disc->property("spin").toBool());
        QVERIFY(disc->property("turning").toBool());
        // The record rests while the user is away.
        bar.kit->environment().setUserActive(false);
        QVERIFY(!disc->property("turning").toBool());
        bar.kit->environment().setUserActive(true);
        QVERIFY(disc->property("turning").toBool());
        // The symbol changes shape over real time, so its end value is awaited: 1 while playing,
        // and 0 once paused in the test of the play button.
        QTRY_COMPARE(bar.item(QStringLiteral("playPauseSymbol"))->property("morph").toDouble(), 1.0);

        // In the balanced mode the cover stands still, and with reduce motion.
        bar.kit->environment().setQuality(KitEnvironment::Quality::Balanced);
        QVERIFY(!disc->property("spin").toBool());
        bar.kit->environment().setQuality(KitEnvironment::Quality::Full);
        QVERIFY(disc->property("spin").toBool());
        // Set on the store and not on the kit environment, so the path from the store's setting to
        // the bar is covered as well.
        fixture.store().setReduceMotion(true);
        QVERIFY(!disc->property("spin").toBool());
        QVERIFY(!disc->property("turning").toBool());

        // Tapping the title block opens the overlay; the remaining time flips to the total.
        bar.click(bar.item(QStringLiteral("titleBlock")));
        // 200 s less the 2 s played leaves 198 s, or 3:18. The sign in front is U+2212, the real
        // minus, so a plain hyphen would fail the comparison.
        QCOMPARE(bar.text(QStringLiteral("rightLabel")), QStringLiteral("\u2212") + QStringLiteral("3:18"));
        bar.click(bar.item(QStringLiteral("rightLabel")));
        QCOMPARE(bar.text(QStringLiteral("rightLabel")), QStringLiteral("3:20"));
        bar.click(bar.item(QStringLiteral("rightLabel")));
        QCOMPARE(bar.text(QStringLiteral("rightLabel")), QStringLiteral("\u2212") + QStringLiteral("3:18"));
    }

    void theErrorStateShowsThePlayersSentenceInRed()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        // Has to come before play(), so that the song's file already fails when the player asks
        // for it.
        bar.files->failing.insert(QStringLiteral("a"));
        bar.player->play(song(QStringLiteral("a")));
        fixture.clock.advance(5000);
        QCOMPARE(bar.player->state(), PlayState::Error);
        QVERIFY(!bar.player->message().isEmpty());
        QQuickItem *message = bar.item(QStringLiteral("barMessage"));
        QVERIFY(shownAndOpaque(message));
        // Compared with the player's own message and not with a fixed sentence, so the wording can
        // change without touching this test.
        QCOMPARE(message->property("text").toString(), bar.player->message());
        QCOMPARE(message->property("color").value<QColor>(), QColor(0xD6, 0x45, 0x3D));
        // The message takes the place of the artist line; the two are not shown together.
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("barArtist"))));
    }

    void playPauseAndSeekFromTheBar()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        bar.player->play(song(QStringLiteral("a")));
        fixture.clock.advance(2000);
        QCOMPARE(bar.player->state(), PlayState::Playing);

        bar.click(bar.item(QStringLiteral("playPauseButton")));
        fixture.clock.advance(1000); // past any fade
        QCOMPARE(bar.player->state(), PlayState::Paused);
        QTRY_COMPARE(bar.item(QStringLiteral("playPauseSymbol"))->property("morph").toDouble(), 0.0);

        // A tap at a quarter of the track seeks to 50 s, paused or not.
        QQuickItem *track = bar.item(QStringLiteral("seekTrack"));
        const QPoint quarter = track->mapToScene(QPointF(track->width() / 4, track->height() / 2)).toPoint();
        // The click lands on a whole pixel, so the expected position is worked out from that pixel
        // and not from an exact quarter. With a track 302 px wide at scene x 400, the quarter at
        // 475.5 rounds to 476, which is 76 px in and gives 50331 ms instead of 50000.
        const double localX = quarter.x() - track->mapToScene(QPointF(0, 0)).x();
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, quarter);
        const qint64 expected = qint64(std::round(localX / track->width() * 200000));
        QCOMPARE(bar.player->positionMs(), expected);
        // Seeking must not start playback again.
        QCOMPARE(bar.player->state(), PlayState::Paused);
        QCOMPARE(bar.text(QStringLiteral("elapsedLabel")), TextFormats::formatTrackTime(expected / 1000.0));

        // A drag past the right end pins at the end and seeks there once released.
        const QPoint start = track->mapToScene(QPointF(track->width() / 2, track->height() / 2)).toPoint();
        // Press, moves and release are sent one by one, so the label and the bubble can be checked
        // while the button is still down. Ten moves of 20 px end 200 px right of the middle, which
        // is past the end for a track narrower than 400 px.
        QTest::mousePress(&bar.window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&bar.window, start + QPoint(step * 20, 0));
        // During the drag the label already shows the time under the pointer, here the full 200 s.
        QCOMPARE(bar.text(QStringLiteral("elapsedLabel")), QStringLiteral("3:20"));
        QVERIFY(shownAndOpaque(bar.item(QStringLiteral("timeBubble"))));
        QTest::mouseRelease(&bar.window, Qt::LeftButton, Qt::NoModifier, start + QPoint(200, 0));
        QCOMPARE(bar.player->positionMs(), 200000);

        bar.click(bar.item(QStringLiteral("playPauseButton")));
        fixture.clock.advance(1000);
        // Play is pressed at the very end of the song, so it may run or come to rest at once. Both
        // are accepted; what is ruled out is another state such as Error.
        QVERIFY(bar.player->state() == PlayState::Playing || bar.player->state() == PlayState::Paused);
    }

    void theVolumeFollowsTapsAndTheWheel()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QQuickItem *area = bar.item(QStringLiteral("volumeArea"));
        // The positions tapped below depend on this width: 42 is its middle and 83.5 lies just
        // inside the right edge.
        QCOMPARE(area->width(), 84.0);
        const QPointF left = area->mapToScene(QPointF(0, 13));
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, left.toPoint());
        QCOMPARE(bar.player->volume(), 0.0);
        QCOMPARE(bar.item(QStringLiteral("speakerIcon"))->property("glyph").toString(), QStringLiteral("speaker-0"));
        const QPointF right = area->mapToScene(QPointF(83.5, 13));
        // Cutting off the fraction keeps the tap inside the area, where rounding 83.5 up could
        // land on 84, just outside. Pixel 83 of 84 is about 0.988, hence the limit of 0.98 and not
        // a full 1.0.
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, QPoint(int(right.x()), int(right.y())));
        QVERIFY2(bar.player->volume() > 0.98, qPrintable(QString::number(bar.player->volume())));

        // One notch towards the user lowers the volume by 0.05.
        bar.player->setVolume(0.5);
        const QPointF middle = area->mapToScene(QPointF(42, 13));
        // Qt counts wheel angles in eighths of a degree, so 120 is one 15 degree notch, and a
        // negative y turns towards the user.
        QWheelEvent down(middle, bar.window.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&bar.window, &down);
        // Steps of 0.05 have no exact binary form, so the volume is compared within a tiny
        // tolerance.
        QVERIFY(qAbs(bar.player->volume() - 0.45) < 1e-9);
        QWheelEvent up(middle, bar.window.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        // Sent twice for two notches: 0.45 + 0.05 + 0.05 = 0.55.
        QCoreApplication::sendEvent(&bar.window, &up);
        QCoreApplication::sendEvent(&bar.window, &up);
        QVERIFY(qAbs(bar.player->volume() - 0.55) < 1e-9);

        // The mute button toggles to 0 and back.
        bar.click(bar.item(QStringLiteral("muteButton")));
        QCOMPARE(bar.player->volume(), 0.0);
        bar.click(bar.item(QStringLiteral("muteButton")));
        // Unmuting brings back the volume from before the mute, not a default.
        QVERIFY(qAbs(bar.player->volume() - 0.55) < 1e-9);
    }

    void theSleepTimerCountsDownOnTheButton()
    {
        StoreFixture fixture;
        // The test clock makes the 220 ms closing delay countable, and reduce motion keeps
        // animations from getting in the way.
        BarWindow bar(fixture.store(), fixture.clock, {.onTestClock = true, .reduceMotion = true});
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QQuickItem *button = bar.item(QStringLiteral("sleepTimerButton"));
        QQuickItem *chip = bar.item(QStringLiteral("sleepChip"));
        QQuickItem *moon = bar.item(QStringLiteral("moonIcon"));
        QCOMPARE(button->property("message").toString(), QStringLiteral("Sleep timer"));
        QVERIFY(!shownAndOpaque(chip));
        QCOMPARE(moon->property("glyph").toString(), QStringLiteral("moon"));

        // Without a song the panel offers the four times only.
        bar.click(bar.item(QStringLiteral("sleepTimerPress")));
        QTRY_VERIFY(bar.item(QStringLiteral("sleepTimerPopover")));
        QQuickItem *popover = bar.item(QStringLiteral("sleepTimerPopover"));
        QTRY_COMPARE(popover->property("t").toDouble(), 1.0);
        // The number in a choice's name is its minutes; -1 stands for the end of the song and is
        // offered only when there is a song.
        QVERIFY(bar.item(QStringLiteral("sleepChoice_30")));
        QVERIFY(!bar.item(QStringLiteral("sleepChoice_-1")));
        QVERIFY(!shownAndOpaque(bar.item(QStringLiteral("sleepTurnOff"))));
        QCOMPARE(bar.text(QStringLiteral("sleepTimerStatus")), QStringLiteral("Music pauses by itself after a while."));
        // The panel stands above the button and its arrow points at the button's centre.
        QQuickItem *panel = bar.item(QStringLiteral("sleepTimerPanel"));
        const QPointF buttonTop = button->mapToScene(QPointF(button->width() / 2, 0));
        const QPointF panelBottom = panel->mapToScene(QPointF(0, panel->height()));
        // The panel's bottom edge sits 14 px above the button's top, with less than a pixel
        // allowed for rounding.
        QVERIFY(qAbs(panelBottom.y() - (buttonTop.y() - 14)) < 1);
        QQuickItem *arrow = bar.item(QStringLiteral("sleepTimerArrow"));
        // The point 8 px into the arrow is the one that has to stand over the button's centre.
        QVERIFY(qAbs(arrow->mapToScene(QPointF(8, 0)).x() - buttonTop.x()) < 1);

        // A choice marks its chip at once, starts the timer, and closes the panel 220 ms later.
        bar.click(bar.item(QStringLiteral("sleepChoice_30")));
        QVERIFY(bar.item(QStringLiteral("sleepChoice_30"))->property("selected").toBool());
        QVERIFY(bar.player->sleepTimer()->isActive());
        QCOMPARE(chip->property("text").toString(), QStringLiteral("30m"));
        QCOMPARE(button->property("message").toString(), QStringLiteral("Pauses in 30 min"));
        QCOMPARE(moon->property("glyph").toString(), QStringLiteral("moon-filled"));
        // One millisecond short of the delay the panel must still be there, and the next one
        // closes it. The removal itself still needs the event loop, so it is awaited.
        fixture.clock.advance(219);
        QVERIFY(bar.item(QStringLiteral("sleepTimerPopover")));
        fixture.clock.advance(1);
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));

        // Minute by minute: 29m once exactly 29 whole minutes are left, 1m in the last minute.
        // 220 ms have passed: 1741 whole seconds are left 58 s later, 1740 a second after.
        fixture.clock.advance(58 * 1000);
        // The label rounds whole seconds up to minutes: 1741 s is just over 29 minutes and still
        // reads 30m, while 1740 s is exactly 29.
        QCOMPARE(chip->property("text").toString(), QStringLiteral("30m"));
        fixture.clock.advance(1000);
        QCOMPARE(chip->property("text").toString(), QStringLiteral("29m"));
        // By now 0.22 + 58 + 1 + 1680.4 = 1739.62 s have passed of 1800. That leaves 60.38 s, or
        // 60 whole seconds, which reads 1m.
        fixture.clock.advance(28 * 60 * 1000 + 400);
        QCOMPARE(chip->property("text").toString(), QStringLiteral("1m"));
        QCOMPARE(button->property("message").toString(), QStringLiteral("Pauses in 1 min"));

        // A running minutes timer marks no chip; a click outside closes the panel unchanged.
        bar.click(bar.item(QStringLiteral("sleepTimerPress")));
        QTRY_VERIFY(bar.item(QStringLiteral("sleepTimerPopover")));
        QTRY_COMPARE(bar.item(QStringLiteral("sleepTimerPopover"))->property("t").toDouble(), 1.0);
        QVERIFY(!bar.item(QStringLiteral("sleepChoice_30"))->property("selected").toBool());
        QVERIFY(shownAndOpaque(bar.item(QStringLiteral("sleepTurnOff"))));
        // The window's top left corner, clear of both the bar and the panel.
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));
        QVERIFY(bar.player->sleepTimer()->isActive());

        // The timer fires at its end and the button returns to the plain moon.
        fixture.clock.advance(61 * 1000);
        QVERIFY(!bar.player->sleepTimer()->isActive());
        QVERIFY(!shownAndOpaque(chip));
        QCOMPARE(moon->property("glyph").toString(), QStringLiteral("moon"));
    }

    void theEndOfTheSongAndTurningOff()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock, {.onTestClock = true, .reduceMotion = true});
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        // The end-of-song choice needs a current song, so playback starts before the panel is
        // opened.
        bar.player->play(song(QStringLiteral("a")));
        fixture.clock.advance(2000);
        QQuickItem *button = bar.item(QStringLiteral("sleepTimerButton"));
        QQuickItem *chip = bar.item(QStringLiteral("sleepChip"));

        QVERIFY(bar.openSleepPanel());
        QQuickItem *end = bar.item(QStringLiteral("sleepChoice_-1"));
        QVERIFY(end);
        // The end-of-song chip takes a full row, while a minutes chip takes about half: two of 121
        // px and 8 px more make the same 250.
        QCOMPARE(end->width(), 250.0);
        QCOMPARE(bar.item(QStringLiteral("sleepChoice_15"))->width(), 121.0);
        bar.click(end);
        QVERIFY(bar.player->sleepTimer()->sleepAtSongEnd());
        QCOMPARE(chip->property("text").toString(), QStringLiteral("end"));
        QCOMPARE(button->property("message").toString(), QStringLiteral("Pauses when this song ends"));
        // The kit's timers run on the test clock here, so without this step the panel would wait
        // for its closing delay forever.
        fixture.clock.advance(220);
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));

        // Opened again, the End of song chip is marked; a new choice replaces the mode.
        QVERIFY(bar.openSleepPanel());
        QVERIFY(bar.item(QStringLiteral("sleepChoice_-1"))->property("selected").toBool());
        QCOMPARE(bar.text(QStringLiteral("sleepTimerStatus")), QStringLiteral("Pauses when this song ends."));
        bar.click(bar.item(QStringLiteral("sleepChoice_15")));
        // The two modes exclude each other: choosing minutes drops the end-of-song mode, and the
        // marks on the chips follow while the panel is still open.
        QVERIFY(!bar.player->sleepTimer()->sleepAtSongEnd());
        QCOMPARE(chip->property("text").toString(), QStringLiteral("15m"));
        QVERIFY(bar.item(QStringLiteral("sleepChoice_15"))->property("selected").toBool());
        QVERIFY(!bar.item(QStringLiteral("sleepChoice_-1"))->property("selected").toBool());
        fixture.clock.advance(220);
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));

        // "Turn off" clears it.
        QVERIFY(bar.openSleepPanel());
        bar.click(bar.item(QStringLiteral("sleepTurnOff")));
        QVERIFY(!bar.player->sleepTimer()->isActive());
        QVERIFY(!shownAndOpaque(chip));
        QCOMPARE(button->property("message").toString(), QStringLiteral("Sleep timer"));
        // Turning off closes the panel after the same delay as a choice does.
        fixture.clock.advance(220);
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));
    }

    void thePopoverTakesItsTimeWithoutReduceMotion()
    {
        StoreFixture fixture;
        // Default settings: the kit runs on the system's clock with motion on, so the opening
        // animation plays in real time.
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        bar.click(bar.item(QStringLiteral("sleepTimerPress")));
        QTRY_VERIFY(bar.item(QStringLiteral("sleepTimerPopover")));
        QQuickItem *popover = bar.item(QStringLiteral("sleepTimerPopover"));
        // Read right after the popover appears. This holds because the 460 ms animation is still
        // under way by then.
        QVERIFY(popover->property("t").toDouble() < 1.0);
        QCOMPARE(popover->property("duration").toInt(), 460);
        QTRY_COMPARE(popover->property("t").toDouble(), 1.0);
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!bar.item(QStringLiteral("sleepTimerPopover")));
    }

    void oneTapOnTheArtistIsOneAction()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        Track track = song(QStringLiteral("a"));
        // The id that the request must carry when the name is tapped.
        track.artistId = QStringLiteral("ar1");
        bar.player->play(track);
        fixture.clock.advance(2000);
        // The store's own player has a song too, so the now-playing view can open.
        fixture.player->setHasCurrentTrack(true);
        // The spy has to be connected before the tap, as it records only signals sent from then
        // on.
        QSignalSpy artistRequests(&bar.kit->environment(), &KitEnvironment::artistRequested);

        // The link covers the name only, not the empty rest of its line.
        QQuickItem *artist = bar.item(QStringLiteral("barArtist"));
        QQuickItem *link = itemNamed(artist, QStringLiteral("artistLink"));
        QVERIFY(link);
        QVERIFY(artist->property("isLink").toBool());
        QVERIFY(link->width() > 0);
        QCOMPARE(link->width(), artist->property("contentWidth").toDouble());
        // At least 40 px of the line stay free of the link, so the later tap 20 px before the
        // line's right end is sure to miss it.
        QVERIFY(link->width() < artist->width() - 40);

        // A tap on the name opens the artist, and only that.
        bar.click(link);
        QCOMPARE(artistRequests.count(), 1);
        QCOMPARE(artistRequests.first().first().toString(), QStringLiteral("ar1"));
        // The tap on the name must not reach the title block beneath as well, which would open the
        // now-playing view.
        QVERIFY(!fixture.store().nowPlayingOpen());

        // Beside the name the line belongs to the title block, which opens the now-playing view.
        const QRectF line = sceneRect(artist);
        QTest::mouseClick(&bar.window, Qt::LeftButton, Qt::NoModifier, QPoint(int(line.right()) - 20, int(line.center().y())));
        QVERIFY(fixture.store().nowPlayingOpen());
        // Still the one request from the first tap, so the second tap did not ask for the artist
        // again.
        QCOMPARE(artistRequests.count(), 1);
    }

    void theGapsStayWithoutTheirControls()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock);
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QQuickItem *transport = bar.item(QStringLiteral("transport"));
        QQuickItem *sleep = bar.item(QStringLiteral("sleepTimerButton"));
        QQuickItem *volume = bar.item(QStringLiteral("volumeSlider"));
        QQuickItem *likeSlot = bar.item(QStringLiteral("likeSlot"));

        // No song: no lyrics button, its 12 and 10 stay; no add-to-playlist, its 6 and 6 stay.
        QCOMPARE(gapBetween(transport, sleep), 12.0 + 10);
        QCOMPARE(gapBetween(volume, likeSlot), 6.0 + 6);

        // The row lays itself out again before the next frame.
        bar.player->play(song(QStringLiteral("a")));
        fixture.clock.advance(2000);
        QQuickItem *lyrics = bar.item(QStringLiteral("lyricsButton"));
        QVERIFY(shownAndOpaque(lyrics));
        // The first gap is awaited because items move only when the row is laid out again. Once it
        // is right, that layout has run and the other gaps can be compared directly.
        QTRY_COMPARE(gapBetween(transport, lyrics), 12.0);
        QCOMPARE(gapBetween(lyrics, sleep), 10.0);
        QQuickItem *playOn = bar.item(QStringLiteral("playOnButton"));
        QCOMPARE(gapBetween(sleep, playOn), 10.0);
        QCOMPARE(gapBetween(playOn, volume), 10.0);
        // Spotify is not linked: still no add-to-playlist button.
        QCOMPARE(gapBetween(volume, likeSlot), 6.0 + 6);
        // Set on the kit environment directly, with no account behind it. The button takes up its
        // place between the two gaps of 6 that were there before.
        bar.kit->environment().setSpotifyConnected(true);
        QQuickItem *add = bar.item(QStringLiteral("addToPlaylistButton"));
        QVERIFY(shownAndOpaque(add));
        QTRY_COMPARE(gapBetween(volume, add), 6.0);
        QCOMPARE(gapBetween(add, likeSlot), 6.0);
    }

    void theSleepStatusStaysInsideTheCardsPadding()
    {
        StoreFixture fixture;
        BarWindow bar(fixture.store(), fixture.clock, {.reduceMotion = true});
        QVERIFY(bar.bar);
        QVERIFY(QTest::qWaitForWindowExposed(&bar.window));
        QVERIFY(bar.openSleepPanel());

        QQuickItem *panel = bar.item(QStringLiteral("sleepTimerPanel"));
        QQuickItem *status = bar.item(QStringLiteral("sleepTimerStatus"));
        QCOMPARE(status->property("text").toString(), QStringLiteral("Music pauses by itself after a while."));
        const QRectF card = sceneRect(panel);
        const QRectF line = sceneRect(status);
        // The right padding is 18 px, with half a pixel allowed for rounding. In a card 286 px
        // wide the status would have to end at 268.5 or before.
        QVERIFY2(line.right() <= card.right() - 18 + 0.5, qPrintable(QStringLiteral("the status ends at %1 of %2").arg(line.right() - card.left()).arg(card.width())));
        // All of the text shows, inside its own box.
        QVERIFY(status->property("contentWidth").toDouble() <= status->width() + 0.5);
        QVERIFY(!status->property("truncated").toBool());
    }

    // Tests the button type alone, with its own engine and window and no player or store.
    void aPressReleasedOutsideRunsNothing()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(300, 200);
        QQmlComponent component(&engine);
        // The button covers 50 to 90 on both axes, so (70, 70) is its centre and (200, 150) lies
        // well outside. Its runs property counts how often the action fires.
        component.setData("import QtQuick\nimport Tallowen.NowPlaying\n"
                          "PlayerBarButton { x: 50; y: 50; width: 40; height: 40; property int runs: 0; onAction: runs++ }",
                          QUrl());
        std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(button, qPrintable(component.errorString()));
        button->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
        QVERIFY(button->property("pressed").toBool());
        QTest::mouseMove(&window, QPoint(200, 150));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        QVERIFY(!button->property("pressed").toBool());
        QCOMPARE(button->property("runs").toInt(), 0);

        // A full click on the same button does count, which shows that the zero above came from
        // releasing outside and not from an action that never fires.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
        QCOMPARE(button->property("runs").toInt(), 1);

        // With reduce motion nothing scales, pressed or hovered.
        KitEnvironment &kit = KitContext::of(engine).environment();
        kit.setReduceMotion(true);
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
        // This is the scale the button is heading for, not the animated one, so it can be read
        // right after the press without waiting.
        QCOMPARE(button->property("targetScale").toDouble(), 1.0);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
        // The same press with motion back on shrinks the button to 0.86, so the 1.0 above is the
        // work of the setting.
        kit.setReduceMotion(false);
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
        QCOMPARE(button->property("targetScale").toDouble(), 0.86);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
    }
};

// Creates the application object and runs the slots of the class. The moc output is included below
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(PlayerBarTest)
#include "player_bar_test.moc"
