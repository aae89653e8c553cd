#include "app/performance/activity_watcher.h"
#include "support/manual_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const char *const FieldQml =
    "import QtQuick\n"
    "Item {\n"
    "    width: 400; height: 300\n"
    "    property alias text: field.text\n"
    "    property int presses: 0\n"
    "    TextInput { id: field; objectName: \"field\"; anchors.fill: parent; focus: true }\n"
    "    MouseArea { anchors.fill: parent; acceptedButtons: Qt.LeftButton; onPressed: mouse => { parent.presses += 1; mouse.accepted = false } }\n"
    "}\n";

// A manual clock whose long timers come 5 % early, as the system's coarse timers may.
class EarlyClock final : public Clock
{
public:
    qint64 nowMs() const override { return manual.nowMs(); }
    TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) override
    {
        return manual.singleShot(delayMs >= 2000 ? delayMs * 95 / 100 : delayMs, context, std::move(callback));
    }
    void cancel(TimerId id) override { manual.cancel(id); }

    ManualClock manual;
};

} // namespace

class ActivityWatcherTest : public QObject
{
    Q_OBJECT

private:
    // A window with a focused text field, watched on a manual clock.
    struct Fixture
    {
        Fixture()
        {
            QQmlComponent component(&engine);
            component.setData(FieldQml, QUrl());
            root.reset(qobject_cast<QQuickItem *>(component.create()));
            root->setParentItem(window.contentItem());
            window.resize(400, 300);
            window.show();
            window.requestActivate();
        }

        ManualClock clock;
        ActivityWatcher watcher{clock};
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;
    };

private Q_SLOTS:
    void idleFor45SecondsTurnsInactiveOnce()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QVERIFY(f.watcher.install(&f.window));
        QSignalSpy changes(&f.watcher, &ActivityWatcher::activeChanged);
        QVERIFY(f.watcher.active());
        f.clock.advance(ActivityWatcher::IdleMs - 1);
        QVERIFY(f.watcher.active());
        f.clock.advance(1);
        QVERIFY(!f.watcher.active());
        f.clock.advance(10 * ActivityWatcher::IdleMs);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
    }

    // An idle timer that comes before the 45 s are up leaves the rest of the wait on a timer: the
    // watcher still turns inactive at 45 s, not at the next input.
    void anEarlyTimerStillTurnsItInactive()
    {
        EarlyClock clock;
        ActivityWatcher watcher(clock);
        QVERIFY(watcher.install(nullptr));
        QSignalSpy changes(&watcher, &ActivityWatcher::activeChanged);
        clock.manual.advance(ActivityWatcher::IdleMs - 1);
        QVERIFY(watcher.active());
        clock.manual.advance(1);
        QVERIFY(!watcher.active());
        QCOMPARE(changes.count(), 1);
    }

    void pointerAndKeysMakeItActiveAtOnce_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("mouse move") << QStringLiteral("move");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("key") << QStringLiteral("key");
        QTest::newRow("wheel") << QStringLiteral("wheel");
    }

    void pointerAndKeysMakeItActiveAtOnce()
    {
        QFETCH(QString, input);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.watcher.install(&f.window);
        f.clock.advance(ActivityWatcher::IdleMs);
        QVERIFY(!f.watcher.active());
        if (input == QLatin1String("move")) {
            QTest::mouseMove(&f.window, QPoint(50, 50));
            QTest::mouseMove(&f.window, QPoint(60, 60));
        } else if (input == QLatin1String("click")) {
            QTest::mouseClick(&f.window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        } else if (input == QLatin1String("key")) {
            QTest::keyClick(&f.window, Qt::Key_A);
        } else {
            QWheelEvent wheel(QPointF(40, 40), QPointF(40, 40), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&f.window, &wheel);
        }
        QTRY_VERIFY(f.watcher.active());
        // And the idle time runs from that input.
        f.clock.advance(ActivityWatcher::IdleMs - 1);
        QVERIFY(f.watcher.active());
        f.clock.advance(1);
        QVERIFY(!f.watcher.active());
    }

    void typingReachesTheFieldAndKeepsItActive()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.watcher.install(&f.window);
        auto *field = f.root->findChild<QQuickItem *>(QStringLiteral("field"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (int i = 0; i < 4; ++i) {
            f.clock.advance(30'000);
            QTest::keyClick(&f.window, Qt::Key_A);
            QTest::keyClick(&f.window, Qt::Key_B);
            QVERIFY(f.watcher.active());
        }
        QCOMPARE(f.root->property("text").toString(), QStringLiteral("abababab"));
        // Pointer presses go on to the views as well.
        QTest::mouseClick(&f.window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QTRY_COMPARE(f.root->property("presses").toInt(), 1);
    }

    void inputWithinASecondDoesNotRestartTheTimer()
    {
        Fixture f;
        f.watcher.install(&f.window);
        f.clock.advance(10'000);
        f.watcher.markActive();
        // Under a second later: not noted, so the idle time still runs from the first.
        f.clock.advance(999);
        f.watcher.markActive();
        f.clock.advance(ActivityWatcher::IdleMs - 999);
        QVERIFY(!f.watcher.active());
        // A full second later it is noted.
        f.watcher.markActive();
        QVERIFY(f.watcher.active());
        f.clock.advance(1'000);
        f.watcher.markActive();
        f.clock.advance(ActivityWatcher::IdleMs - 1);
        QVERIFY(f.watcher.active());
        f.clock.advance(1);
        QVERIFY(!f.watcher.active());
    }

    void leavingTheFrontTurnsInactiveAtOnce()
    {
        Fixture f;
        f.watcher.install(&f.window);
        QSignalSpy changes(&f.watcher, &ActivityWatcher::activeChanged);
        f.clock.advance(5'000);
        f.watcher.onApplicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!f.watcher.active());
        // Input while in the background changes nothing.
        f.watcher.markActive();
        QVERIFY(!f.watcher.active());
        f.watcher.onApplicationStateChanged(Qt::ApplicationHidden);
        QVERIFY(!f.watcher.active());
        // Back in front: active, and the idle time runs from the return.
        f.clock.advance(60'000);
        f.watcher.onApplicationStateChanged(Qt::ApplicationActive);
        QVERIFY(f.watcher.active());
        f.clock.advance(ActivityWatcher::IdleMs - 1);
        QVERIFY(f.watcher.active());
        f.clock.advance(1);
        QVERIFY(!f.watcher.active());
        QCOMPARE(changes.count(), 3);
    }

    void installsOnce()
    {
        Fixture f;
        QVERIFY(f.watcher.install(&f.window));
        QVERIFY(!f.watcher.install(&f.window));
        QVERIFY(f.watcher.installed());
        QCOMPARE(f.clock.pendingTimers(), 1);
    }
};

QTEST_MAIN(ActivityWatcherTest)
#include "activity_watcher_test.moc"
