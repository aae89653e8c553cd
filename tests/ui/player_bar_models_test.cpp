/*
 * Tests the models behind the seek bar, the volume slider and the sleep timer by calling their
 * methods directly, with no window or QML. Input goes in as pointer positions with widths, wheel
 * angles, steps or times; the tests read back state, label texts and requested seeks. Where a
 * model has to drive playback it is attached to a real Player over a fake engine; elsewhere it
 * gets its times by hand and its signals are watched. Where time has to pass, a manual clock is
 * advanced, so no test waits for real time.
 */
#include "support/manual_clock.h"
#include "player/player.h"
#include "seek_bar_model.h"
#include "sleep_timer_model.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "volume_slider_model.h"
#include "support/records/test_records.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

#include <memory>

namespace {

// With the default of 0 seconds the track brings no length of its own, so the length in a rig is
// the one set on the fake engine.
Track song(const QString &id, qint64 seconds = 0)
{
    return testSong(id, {.artist = QStringLiteral("Artist"), .seconds = seconds});
}

// A real Player on a fake engine whose song is `lengthMs` long.
struct PlayerRig {
    // Declared before the player so that it is destroyed after it: the Player and its engine are
    // both built on this clock.
    ManualClock clock;
    // Not owned. The pointer is taken before the engine moves into the Player, and is good only
    // while the Player keeps that engine.
    FakeAudioEngine *engine = nullptr;
    std::unique_ptr<Player> player;

    explicit PlayerRig(qint64 lengthMs, double volume = 0.8)
    {
        auto fakeEngine = std::make_unique<FakeAudioEngine>(clock);
        engine = fakeEngine.get();
        engine->setDefaultDuration(lengthMs);
        player = std::make_unique<Player>(clock, std::move(fakeEngine), std::make_unique<FakeSongFiles>(), volume,
                                          std::nullopt);
    }

    void playSong()
    {
        player->play(song(QStringLiteral("a")));
        // Virtual time stands still until it is advanced; these two seconds let the start of the
        // song run through, so callers find the Player in the Playing state.
        clock.advance(2000);
    }
};

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows of its "_data" twin. The tests
// build their own models and rigs, so none depends on what another left behind.
class PlayerBarModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seekRoundsToWholeMilliseconds_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("duration");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("start") << 0.0 << 180.0 << qint64(0);
        QTest::newRow("end") << 1.0 << 180.0 << qint64(180000);
        QTest::newRow("a third") << (1.0 / 3) << 200.0 << qint64(66667);
        // The length is in seconds and the result in milliseconds: 0.5 * 0.001 s is 0.5 ms, which
        // becomes 1.
        QTest::newRow("half a millisecond rounds up") << 0.5 << 0.001 << qint64(1);
        QTest::newRow("below half rounds down") << 0.25 << 0.001 << qint64(0);
        // Half of 181.337 s is 90668.5 ms, so the half rounds up on an ordinary song length too.
        QTest::newRow("fractional length") << 0.5 << 181.337 << qint64(90669);
    }

    void seekRoundsToWholeMilliseconds()
    {
        QFETCH(double, fraction);
        QFETCH(double, duration);
        QFETCH(qint64, ms);
        QCOMPARE(SeekBarModel::seekMilliseconds(fraction, duration), ms);
    }

    void pointerFractionsAreClamped_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("fraction");
        QTest::newRow("inside") << 50.0 << 200.0 << 0.25;
        QTest::newRow("left of the track") << -30.0 << 200.0 << 0.0;
        QTest::newRow("right of the track") << 260.0 << 200.0 << 1.0;
        // A bar that has not been laid out yet can have no width; the fraction is then 0 instead
        // of the result of a division by zero.
        QTest::newRow("no width") << 10.0 << 0.0 << 0.0;
    }

    void pointerFractionsAreClamped()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(double, fraction);
        QCOMPARE(SeekBarModel::fractionAt(x, width), fraction);
    }

    void labelStates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("showTotal");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("right");

        // The label uses the real minus sign U+2212, so an ASCII hyphen in the expected text would
        // not match.
        const QString minus = QStringLiteral("\u2212");
        QTest::newRow("unknown length") << 0.0 << 0.0 << false << false << "-:--" << "-:--";
        // The loading flag changes the labels only while the length is unknown; the next row has
        // the same flag with a length of 200 s and shows times.
        QTest::newRow("loading without a length") << 0.0 << 0.0 << true << false << "" << "Loading";
        QTest::newRow("loading with a length") << 0.0 << 200.0 << true << false << "0:00" << minus + "3:20";
        // 0.25 of 200 s is 50 s played and 150 s left. With the total switched on, the right label
        // is the full 200 s and has no minus sign.
        QTest::newRow("remaining") << 0.25 << 200.0 << false << false << "0:50" << minus + "2:30";
        QTest::newRow("total") << 0.25 << 200.0 << false << true << "0:50" << "3:20";
        QTest::newRow("at the end") << 1.0 << 200.0 << false << false << "3:20" << minus + "0:00";
    }

    void labelStates()
    {
        QFETCH(double, value);
        QFETCH(double, duration);
        QFETCH(bool, loading);
        QFETCH(bool, showTotal);
        QFETCH(QString, elapsed);
        QFETCH(QString, right);
        QCOMPARE(SeekBarModel::elapsedLabel(value, duration, loading), elapsed);
        QCOMPARE(SeekBarModel::rightLabel(value, duration, loading, showTotal), right);
    }

    void aPositionPastTheEndShowsNoTimeLeft()
    {
        SeekBarModel model;
        // The arguments are position and length in milliseconds, then loading. 250 s into a 200 s
        // song would leave -50 s; the value is held at 1 and the time left at zero.
        model.setTimes(250000, 200000, false);
        QCOMPARE(model.value(), 1.0);
        QCOMPARE(model.rightText(), QStringLiteral("\u2212") + QStringLiteral("0:00"));
    }

    void noSeekWhileTheLengthIsUnknown()
    {
        SeekBarModel model;
        QSignalSpy seeks(&model, &SeekBarModel::seekRequested);
        // A length of 0 means unknown. Each gesture below must then be ignored altogether, so that
        // no drag, hover or switched label is left over when the length arrives.
        model.setTimes(5000, 0, true);
        model.hover(50, 100);
        model.tap(50, 100);
        model.drag(80, 100);
        model.endDrag();
        model.toggleTotal();
        QCOMPARE(seeks.count(), 0);
        QVERIFY(!model.dragging());
        QVERIFY(!model.active());
        // -1 stands for no bubble, since 0 is a real place at the left end of the bar.
        QCOMPARE(model.bubbleFraction(), -1.0);
        QCOMPARE(model.value(), 0.0);
        QVERIFY(!model.showTotal());
    }

    void dragFollowsThePointerAndSeeksAtItsEnd()
    {
        SeekBarModel model;
        QSignalSpy seeks(&model, &SeekBarModel::seekRequested);
        model.setTimes(10000, 200000, false);
        // 50 of 200 is a quarter of the 200 s song, hence the 0:50 in the bubble.
        model.hover(50, 200);
        QVERIFY(model.active());
        QCOMPARE(model.bubbleText(), QStringLiteral("0:50"));
        // While a drag is on, the value follows the pointer and not the playing position, which
        // would give 10 s of 200 s, or 0.05.
        model.drag(-40, 200); // beyond the left end: pinned at 0
        QCOMPARE(model.value(), 0.0);
        model.drag(300, 200); // beyond the right end: pinned at 1
        QCOMPARE(model.value(), 1.0);
        QCOMPARE(model.elapsedText(), QStringLiteral("3:20"));
        QCOMPARE(model.bubbleFraction(), 1.0);
        QCOMPARE(seeks.count(), 0); // a drag seeks only at its end
        model.endDrag();
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.at(0).at(0).toLongLong(), 200000);
        QVERIFY(!model.dragging());
        model.leave();
        QVERIFY(!model.active());

        // A tap needs no endDrag: it asks for its seek at once. It is the second entry in the spy,
        // after the one from the drag.
        model.tap(50, 200);
        QCOMPARE(seeks.at(1).at(0).toLongLong(), 50000);
        model.toggleTotal();
        QVERIFY(model.showTotal());
        model.toggleTotal();
        QVERIFY(!model.showTotal());
    }

    void theBarSeeksTheRealPlayer()
    {
        PlayerRig rig(200000);
        SeekBarModel model;
        // Attached while the Player is idle: the model has to pick up the song's length by itself
        // once playSong runs, as it is not attached again.
        model.setPlayer(rig.player.get());
        // Idle: no length, nothing to seek.
        QVERIFY(!model.known());
        model.tap(50, 100);
        // Joining the calls turns this into a search for the text inside any entry; contains on
        // the list itself, as used at the end of this test, matches whole entries.
        QVERIFY(!rig.engine->calls().join(QLatin1Char(',')).contains(QStringLiteral("playFrom 100000")));

        rig.playSong();
        QCOMPARE(rig.player->state(), PlayState::Playing);
        QVERIFY(model.known());
        model.tap(50, 100);
        // The clock is not advanced after the tap, so the new position must show in the Player and
        // in the model straight away.
        QCOMPARE(rig.player->positionMs(), 100000);
        QCOMPARE(model.value(), 0.5);
        QCOMPARE(model.elapsedText(), QStringLiteral("1:40"));
        QVERIFY(rig.engine->calls().contains(QStringLiteral("playFrom 100000")));
    }

    void levelColourAtItsStops_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0") << 0.0 << QColor(0x43, 0xB0, 0x6D);
        QTest::newRow("0.5") << 0.5 << QColor(0xF3, 0xC1, 0x3A);
        QTest::newRow("0.78") << 0.78 << QColor(0xF0, 0x8A, 0x3C);
        QTest::newRow("1") << 1.0 << QColor(0xE0, 0x47, 0x3F);
        // Volumes outside 0 to 1 take the colour of the nearest end instead of running on past the
        // last stop.
        QTest::newRow("above 1") << 1.4 << QColor(0xE0, 0x47, 0x3F);
        QTest::newRow("below 0") << -0.2 << QColor(0x43, 0xB0, 0x6D);
        // Halfway between 0 and 0.5 the smoothstep gives exactly half of each channel's way.
        QTest::newRow("0.25") << 0.25 << QColor::fromRgbF((0x43 + 0xF3) / 510.0f, (0xB0 + 0xC1) / 510.0f, (0x6D + 0x3A) / 510.0f);
    }

    void levelColourAtItsStops()
    {
        QFETCH(double, volume);
        QFETCH(QColor, colour);
        const QColor level = VolumeSliderModel::levelColour(volume);
        // Compared as 8-bit channels, because a blended colour and one built from hex values can
        // differ slightly in QColor's finer storage.
        QCOMPARE(level.rgb(), colour.rgb());
    }

    void levelColourEasesBetweenStops()
    {
        // t = 0.25 of the first span: smoothstep 0.15625, well below linear.
        const QColor level = VolumeSliderModel::levelColour(0.125);
        // Smoothstep is 3t² - 2t³, so 0.1875 - 0.03125 = 0.15625. Red is then 67 + 176 * 0.15625 =
        // 94.5 of 255, where a linear blend would give 111; the tolerance of 0.003 is less than
        // one 8-bit step.
        const double expectedRed = (0x43 + (0xF3 - 0x43) * 0.15625) / 255.0;
        QVERIFY(qAbs(level.redF() - expectedRed) < 0.003);
    }

    void wheelAndTapVolumes_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("angleDelta");
        QTest::addColumn<double>("expected");
        // Qt's angle delta is positive for a turn away from the user: louder.
        QTest::newRow("one notch up") << 0.5 << 120.0 << 0.55;
        QTest::newRow("one notch down") << 0.5 << -120.0 << 0.45;
        // A notch of 120 is worth 0.05 and smaller turns count in proportion, so touchpads and
        // fine wheels that send less than a notch still move the volume.
        QTest::newRow("half a notch") << 0.5 << 60.0 << 0.525;
        QTest::newRow("down from 0.02 clamps to 0") << 0.02 << -120.0 << 0.0;
        QTest::newRow("up from 0.98 clamps to 1") << 0.98 << 120.0 << 1.0;
    }

    void wheelAndTapVolumes()
    {
        QFETCH(double, volume);
        QFETCH(double, angleDelta);
        QFETCH(double, expected);
        PlayerRig rig(200000, volume);
        VolumeSliderModel model;
        model.setPlayer(rig.player.get());
        // The model takes over the Player's volume when it is attached; the wheel step is counted
        // from there.
        QCOMPARE(model.volume(), volume);
        model.wheel(angleDelta);
        // Sums such as 0.5 + 0.05 are not exact in binary, hence the small tolerance. The model
        // must still agree with the Player afterwards.
        QVERIFY2(qAbs(rig.player->volume() - expected) < 1e-9, qPrintable(QString::number(rig.player->volume())));
        QCOMPARE(model.volume(), rig.player->volume());
    }

    void tapsSetTheVolumeByPosition()
    {
        PlayerRig rig(200000, 0.3);
        VolumeSliderModel model;
        model.setPlayer(rig.player.get());
        model.setAt(84, 84);
        QCOMPARE(rig.player->volume(), 1.0);
        model.setAt(0, 84);
        QCOMPARE(rig.player->volume(), 0.0);
        model.setAt(21, 84);
        QCOMPARE(rig.player->volume(), 0.25);
        model.setAt(-20, 84); // a drag past the left edge
        QCOMPARE(rig.player->volume(), 0.0);
    }

    // The keyboard's and screen reader's way: steps of 5 s, or a position in seconds, kept within the
    // song; nothing while the length is unknown.
    void keyboardSeeksInStepsWithinTheSong()
    {
        SeekBarModel model;
        QSignalSpy seeks(&model, &SeekBarModel::seekRequested);
        model.setTimes(5000, 0, true);
        model.step(1);
        model.seekToSeconds(2);
        QCOMPARE(seeks.count(), 0);
        // The position was given as 5000 ms, yet it reads 0 while there is no length to place it
        // in.
        QCOMPARE(model.seconds(), 0.0);
        QCOMPARE(model.lengthSeconds(), 0.0);

        model.setTimes(10000, 12500, false);
        QCOMPARE(model.seconds(), 10.0);
        QCOMPARE(model.lengthSeconds(), 12.5);
        model.step(-1);
        QCOMPARE(seeks.takeLast().at(0).toLongLong(), 5000);
        // No Player is attached, so the seek asked for by the step before moved nothing: this step
        // counts from 10 s again, and 15 s is cut to the length of 12.5 s.
        model.step(1);
        QCOMPARE(seeks.takeLast().at(0).toLongLong(), 12500); // not past the end
        model.setTimes(3000, 12500, false);
        model.step(-1);
        QCOMPARE(seeks.takeLast().at(0).toLongLong(), 0); // not before the start
        model.seekToSeconds(7.25);
        QCOMPARE(seeks.takeLast().at(0).toLongLong(), 7250);
        model.seekToSeconds(-4);
        QCOMPARE(seeks.takeLast().at(0).toLongLong(), 0);
        // NaN compares false with everything, so clamping cannot be relied on to bring it into
        // range; it must be dropped before a seek is requested.
        model.seekToSeconds(std::numeric_limits<double>::quiet_NaN());
        // takeLast removed each earlier seek from the spy, so a count of 0 shows that NaN asked
        // for none.
        QCOMPARE(seeks.count(), 0);
    }

    void keyboardVolumeInStepsOfFivePercent()
    {
        PlayerRig rig(200000, 0.8);
        VolumeSliderModel model;
        model.setPlayer(rig.player.get());
        QCOMPARE(model.percent(), 80.0);
        model.step(-1);
        QVERIFY(qAbs(rig.player->volume() - 0.75) < 1e-9);
        model.setPercent(98);
        // 98 + 5 would be 103, and further down 3 - 5 would be -2; both stop at the ends of the
        // range.
        model.step(1);
        QCOMPARE(rig.player->volume(), 1.0);
        model.setPercent(150);
        QCOMPARE(rig.player->volume(), 1.0);
        model.setPercent(3);
        model.step(-1);
        QCOMPARE(rig.player->volume(), 0.0);
        QCOMPARE(model.percent(), 0.0);
    }

    void muteAndTheSpeaker()
    {
        PlayerRig rig(200000, 0.8);
        VolumeSliderModel model;
        model.setPlayer(rig.player.get());
        QCOMPARE(model.percentText(), QStringLiteral("80%"));
        QCOMPARE(model.speakerWaves(), 2);
        model.toggleMute();
        QCOMPARE(rig.player->volume(), 0.0);
        QCOMPARE(model.percentText(), QStringLiteral("0%"));
        QCOMPARE(model.speakerWaves(), 0);
        // The second toggle brings back the volume from before the mute, not a fixed level.
        model.toggleMute();
        QCOMPARE(rig.player->volume(), 0.8);
        model.setAt(42 * 0.3, 42);
        QCOMPARE(model.speakerWaves(), 1);
        QCOMPARE(VolumeSliderModel::percentLabel(0.125), QStringLiteral("13%")); // halves away from zero
        QCOMPARE(VolumeSliderModel::percentLabel(0.004), QStringLiteral("0%"));
        // Any volume above 0 keeps one wave, even where the label rounds to 0%; no waves means
        // real silence. The second wave starts at 0.5.
        QCOMPARE(VolumeSliderModel::speakerWavesFor(0.001), 1);
        QCOMPARE(VolumeSliderModel::speakerWavesFor(0.5), 2);
        // The icon leans to the level colour: fully while hovered.
        QCOMPARE(model.iconColour(1.0, true).rgb(), QColor(0xE0, 0x47, 0x3F).rgb());
        // The slider itself stands at 0.3 by now; the colour follows the volume passed in.
        QVERIFY(model.iconColour(1.0, false).rgb() != QColor(0xE0, 0x47, 0x3F).rgb());
    }

    void sleepTimerMinutesAcrossTheCountdown_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("just started") << qint64(30 * 60000) << 30 << "30m" << "Pauses in 30 min";
        QTest::newRow("a moment later") << qint64(30 * 60000 - 400) << 30 << "30m" << "Pauses in 30 min";
        // The time is cut to whole seconds first and then rounded up to minutes: 1740.5 s becomes
        // 1740 s, exactly 29 min. Rounding up the milliseconds directly would show 30.
        QTest::newRow("29 min 0.5 s") << qint64(29 * 60000 + 500) << 29 << "29m" << "Pauses in 29 min";
        QTest::newRow("14 min 59 s") << qint64(899000) << 15 << "15m" << "Pauses in 15 min";
        QTest::newRow("14 min 1 s") << qint64(841000) << 15 << "15m" << "Pauses in 15 min";
        QTest::newRow("14 min") << qint64(840000) << 14 << "14m" << "Pauses in 14 min";
        QTest::newRow("59 s") << qint64(59000) << 1 << "1m" << "Pauses in 1 min";
        // Cut to whole seconds this is 0, so it reads 0 min, while 59 s still rounds up to 1.
        QTest::newRow("0.9 s") << qint64(900) << 0 << "0m" << "Pauses in 0 min";
        QTest::newRow("passed") << qint64(0) << 0 << "0m" << "Pauses in 0 min";
    }

    void sleepTimerMinutesAcrossTheCountdown()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(int, minutes);
        QFETCH(QString, chip);
        QFETCH(QString, tooltip);
        SleepTimerModel model;
        model.setRemainingMs(remainingMs);
        // A remaining time of 0 still counts as a running timer; no timer is the state of a model
        // that was given no time at all.
        QVERIFY(model.active());
        QCOMPARE(model.minutesLeft(), minutes);
        QCOMPARE(model.chipText(), chip);
        QCOMPARE(model.tooltipText(), tooltip);
        QCOMPARE(model.statusText(), tooltip + QLatin1Char('.'));
        // A running minutes timer marks no chip.
        for (int value : {15, 30, 45, 60, -1})
            QVERIFY(!model.isSelected(value, QVariant()));
    }

    void sleepTimerModes()
    {
        SleepTimerModel model;
        QVERIFY(!model.active());
        QCOMPARE(model.chipText(), QString());
        QCOMPARE(model.tooltipText(), QStringLiteral("Sleep timer"));
        QCOMPARE(model.statusText(), QStringLiteral("Music pauses by itself after a while."));
        // Without a song only the four minute choices.
        QCOMPARE(model.choices().size(), 4);
        // "End of song" is offered only when there is a song to end.
        model.setHasTrack(true);
        QCOMPARE(model.choices().size(), 5);
        const QVariantMap end = model.choices().last().toMap();
        QCOMPARE(end.value(QStringLiteral("label")).toString(), QStringLiteral("End of song"));
        QCOMPARE(end.value(QStringLiteral("value")).toInt(), -1);
        QVERIFY(end.value(QStringLiteral("wide")).toBool());

        model.setEndOfSong(true);
        QCOMPARE(model.chipText(), QStringLiteral("end"));
        QCOMPARE(model.tooltipText(), QStringLiteral("Pauses when this song ends"));
        QCOMPARE(model.statusText(), QStringLiteral("Pauses when this song ends."));
        QVERIFY(model.isSelected(-1, QVariant()));
        QVERIFY(!model.isSelected(30, QVariant()));
        // A tap in the panel marks its own chip at once.
        QVERIFY(model.isSelected(30, 30));
        // The second argument is the panel's own fresh choice and outranks the model: end of song
        // is still set here, yet its chip loses the mark. An empty QVariant means no fresh choice,
        // and the model decides.
        QVERIFY(!model.isSelected(-1, 30));
    }

    void popoverPlacement()
    {
        SleepTimerModel model;
        // Centred on the button where it fits, kept 12 from either window edge otherwise.
        QCOMPARE(model.panelLeft(700, 1280), 554.0);
        // The panel is 292 wide, so centring puts its left edge 146 before the button's centre:
        // 100 - 146 = -46, which is raised to 12.
        QCOMPARE(model.panelLeft(100, 1280), 12.0);
        QCOMPARE(model.panelLeft(1270, 1280), 1280.0 - 292 - 12);
        // Both margins cannot hold here, as the right one would ask for 200 - 292 - 12 = -104; the
        // left one wins, so the panel's start stays in view.
        QCOMPARE(model.panelLeft(150, 200), 12.0); // narrower than the panel
        // The arrow's left edge lies 8 before the button's centre, measured within the panel, and
        // is held between 20 and 256 so that it stays clear of the panel's ends.
        QCOMPARE(model.arrowLeft(146), 138.0);
        QCOMPARE(model.arrowLeft(0), 20.0);
        QCOMPARE(model.arrowLeft(292), 256.0);
        QCOMPARE(model.transitionProgress(0, true), 0.0);
        QCOMPARE(model.transitionProgress(1, false), 1.0);
        QCOMPARE(model.transitionOpacity(1 / 1.8), 1.0); // the fade is over early
        QVERIFY(model.transitionOpacity(0.2) < 1.0);
    }

    void theChoiceClosesThePanel220msLater()
    {
        ManualClock clock;
        SleepTimerModel model(clock);
        QSignalSpy closes(&model, &SleepTimerModel::closeRequested);
        model.closeAfterChoice();
        // One millisecond short of the delay nothing may be requested; the next one must bring
        // exactly one request.
        clock.advance(219);
        QCOMPARE(closes.count(), 0);
        clock.advance(1);
        QCOMPARE(closes.count(), 1);
    }
};

// The test class is declared in a .cpp file, so moc's code for it has to be included below, after
// the class is complete.
QTEST_MAIN(PlayerBarModelsTest)
#include "player_bar_models_test.moc"
