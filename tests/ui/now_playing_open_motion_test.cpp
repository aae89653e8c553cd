// The overlay's opening and closing: when it starts, which way it runs, and what the two flags say
// on the way.

#include "ui/nowplaying/now_playing_open_motion.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Status = NowPlayingOpenMotion::Status;

// The flags after every status change: "F" while fully open, "S" while on screen.
struct FlagLog
{
    explicit FlagLog(NowPlayingOpenMotion &motion)
    {
        QObject::connect(&motion, &NowPlayingOpenMotion::statusChanged, &motion, [this, &motion] {
            QString entry = QString::number(int(motion.status()));
            entry += motion.fullyOpen() ? QStringLiteral("F") : QString();
            entry += motion.onScreen() ? QStringLiteral("S") : QString();
            entries << entry;
        });
    }
    QStringList entries;
};

// Holds the running animation at a fraction of its way, as a frame would find it.
void stepTo(NowPlayingOpenMotion &motion, double fractionOfRun)
{
    QVariantAnimation &animation = motion.animation();
    animation.pause();
    animation.setCurrentTime(int(animation.duration() * fractionOfRun));
}

} // namespace

class NowPlayingOpenMotionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingAndClosingPassThroughEveryState()
    {
        NowPlayingOpenMotion motion;
        FlagLog log(motion);
        QSignalSpy opening(&motion, &NowPlayingOpenMotion::openingStarted);
        motion.setWanted(true);
        // The decision waits for the next turn of the event loop.
        QCOMPARE(motion.status(), Status::Dismissed);
        QTRY_COMPARE(motion.status(), Status::Forward);
        QCOMPARE(opening.count(), 1);
        QCOMPARE(motion.duration(), 620);
        QVERIFY(motion.onScreen());
        QVERIFY(!motion.fullyOpen());
        QTRY_COMPARE(motion.status(), Status::Completed);
        QCOMPARE(motion.value(), 1.0);
        QCOMPARE(motion.progress(), 1.0);

        motion.setWanted(false);
        QTRY_COMPARE(motion.status(), Status::Reverse);
        QCOMPARE(motion.duration(), 480);
        QTRY_COMPARE(motion.status(), Status::Dismissed);
        QCOMPARE(motion.value(), 0.0);
        QCOMPARE(log.entries, QStringList({"1S", "2FS", "3S", "0"}));
    }

    void aReversalTurnsRoundWhereItIs()
    {
        NowPlayingOpenMotion motion;
        FlagLog log(motion);
        motion.setWanted(true);
        motion.decide();
        stepTo(motion, 0.5);
        QCOMPARE(motion.value(), 0.5);

        // Escape half-way: the closing starts from the present value, at the closing's pace.
        motion.setWanted(false);
        motion.decide();
        QCOMPARE(motion.status(), Status::Reverse);
        QCOMPARE(motion.value(), 0.5);
        QCOMPARE(motion.animation().duration(), 240);
        QVERIFY(!motion.fullyOpen());
        QVERIFY(motion.onScreen());
        stepTo(motion, 0.5);
        QCOMPARE(motion.value(), 0.25);

        // Opening again before the closing ends: forward from 0.25, no jump.
        motion.setWanted(true);
        motion.decide();
        QCOMPARE(motion.status(), Status::Forward);
        QCOMPARE(motion.value(), 0.25);
        QCOMPARE(motion.animation().duration(), 465);
        QTRY_COMPARE(motion.status(), Status::Completed);
        QCOMPARE(log.entries, QStringList({"1S", "3S", "1S", "2FS"}));
    }

    void anAnimationGoingTheRightWayIsLeftAlone()
    {
        NowPlayingOpenMotion motion;
        QSignalSpy opening(&motion, &NowPlayingOpenMotion::openingStarted);
        QSignalSpy closing(&motion, &NowPlayingOpenMotion::closingStarted);
        motion.setWanted(true);
        motion.decide();
        stepTo(motion, 0.3);
        motion.decide();
        QCOMPARE(opening.count(), 1);
        QCOMPARE(motion.value(), 0.3);
        // Closing while closed does nothing either.
        NowPlayingOpenMotion closed;
        QSignalSpy closedClosing(&closed, &NowPlayingOpenMotion::closingStarted);
        closed.decide();
        QCOMPARE(closedClosing.count(), 0);
        QCOMPARE(closed.status(), Status::Dismissed);
        QCOMPARE(closing.count(), 0);
    }

    void withoutMotionBothWaysTakeOneMillisecond()
    {
        NowPlayingOpenMotion motion;
        FlagLog log(motion);
        motion.setAnimate(false);
        motion.setWanted(true);
        QTRY_COMPARE(motion.status(), Status::Completed);
        QCOMPARE(motion.duration(), 1);
        motion.setWanted(false);
        QTRY_COMPARE(motion.status(), Status::Dismissed);
        QCOMPARE(motion.duration(), 1);
        QCOMPARE(log.entries, QStringList({"1S", "2FS", "3S", "0"}));
    }

    void curvesPanelAndFlight()
    {
        // The emphasized curve passes its mid point; both curves end where they start and stop.
        QVERIFY(qAbs(NowPlayingOpenMotion::curve(0.166666, Status::Forward) - 0.4) < 0.01);
        for (const Status status : {Status::Forward, Status::Reverse}) {
            QCOMPARE(NowPlayingOpenMotion::curve(0, status), 0.0);
            QCOMPARE(NowPlayingOpenMotion::curve(1, status), 1.0);
        }

        const QRectF bar = NowPlayingOpenMotion::fallbackSource(1360, 860);
        QCOMPARE(bar, QRectF(280, 776, 800, 68));
        QCOMPARE(NowPlayingOpenMotion::panelRect(bar, 1360, 860, 0), bar);
        QCOMPARE(NowPlayingOpenMotion::panelRect(bar, 1360, 860, 1), QRectF(0, 0, 1360, 860));
        QCOMPARE(NowPlayingOpenMotion::panelRadius(0), 34.0);
        QCOMPARE(NowPlayingOpenMotion::panelRadius(1), 0.0);
        QCOMPARE(NowPlayingOpenMotion::reveal(0.15), 0.0);
        QCOMPARE(NowPlayingOpenMotion::reveal(0.45), 0.5);
        QCOMPARE(NowPlayingOpenMotion::reveal(0.9), 1.0);

        const QRectF record(296, 786, 48, 48);
        const QRectF cover(72, 240.4, 367.2, 367.2);
        QCOMPARE(NowPlayingOpenMotion::flightRect(record, cover, 0), record);
        QCOMPARE(NowPlayingOpenMotion::flightRect(record, cover, 1), cover);
        // Half-way it stands 40 above the straight line.
        const QRectF middle = NowPlayingOpenMotion::flightRect(record, cover, 0.5);
        QVERIFY(qAbs(middle.top() - ((786 + 240.4) / 2 - 40)) < 1e-9);
        QCOMPARE(NowPlayingOpenMotion::flightRadius(record, 0), 24.0);
        QCOMPARE(NowPlayingOpenMotion::flightRadius(record, 1), 22.0);
    }
};

QTEST_GUILESS_MAIN(NowPlayingOpenMotionTest)
#include "now_playing_open_motion_test.moc"
