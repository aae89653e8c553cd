#include "support/manual_clock.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QTest>

#include <stdexcept>

namespace {

QCoro::Task<void> failAfter(Clock &clock, qint64 ms, std::string message)
{
    co_await clock.sleep(ms);
    throw std::runtime_error(message);
}

QCoro::Task<void> finishAfter(Clock &clock, qint64 ms, bool *done)
{
    co_await clock.sleep(ms);
    *done = true;
}

} // namespace

class UiTaskGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapesWhatCouldForgeOrHideLogLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");

        QTest::newRow("plain") << "Could not load" << "Could not load";
        QTest::newRow("line break") << "a\nfake line" << "a\\nfake line";
        QTest::newRow("carriage return") << "a\rb" << "a\\rb";
        QTest::newRow("backslash") << "a\\nb" << "a\\\\nb";
        QTest::newRow("escape sequence") << "\x1b[31mred" << "\\u{001b}[31mred";
        QTest::newRow("right-to-left override") << QStringLiteral("x\u202Ey") << "x\\u{202e}y";
        QTest::newRow("letters and emoji stay") << QStringLiteral("Zoë \U0001F3B8") << QStringLiteral("Zoë \U0001F3B8");
    }

    void escapesWhatCouldForgeOrHideLogLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(UiTaskGuard::escapedForLog(text), escaped);
    }

    void logsAnEscapedFailureAndKeepsRunning()
    {
        ManualClock clock;
        UiTaskGuard::start(failAfter(clock, 100, "bad\nreply"), QStringLiteral("Loading the feed"));
        QTest::ignoreMessage(QtWarningMsg, "Loading the feed failed: bad\\nreply");
        clock.advance(100);

        bool done = false;
        UiTaskGuard::start(finishAfter(clock, 50, &done), QStringLiteral("Saving"));
        QVERIFY(!done);
        clock.advance(50);
        QVERIFY(done);
    }
};

QTEST_GUILESS_MAIN(UiTaskGuardTest)
#include "ui_task_guard_test.moc"
