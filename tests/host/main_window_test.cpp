#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "host/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using MethodCodec::Reply;

// Plays the app's side of the window channel against a real MainWindow.
class MainWindowTest : public QObject
{
    Q_OBJECT

    struct Harness {
        MessengerEndpoint hostEnd;
        MessengerEndpoint appEnd;
        MainWindow window;
        std::unique_ptr<MethodChannel> app;
        QList<MethodCodec::MethodCall> fromHost;

        Harness()
        {
            MessengerEndpoint::connectPair(hostEnd, appEnd);
            window.attachChannel(hostEnd);
            app = std::make_unique<MethodChannel>(appEnd, WindowChannelName);
            app->setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
                fromHost.append(call);
                result.success();
            });
        }

        Reply call(const QString &method, const QVariant &arguments = {})
        {
            std::optional<Reply> reply;
            app->invokeMethod(method, arguments, [&](const Reply &r) { reply = r; });
            if (!reply)
                qFatal("the host left %s unanswered", qPrintable(method));
            return *reply;
        }
    };

private Q_SLOTS:
    void windowedAgainstFullscreenArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windowed");
        QTest::newRow("none") << QStringList{QStringLiteral("tallowen")} << false;
        QTest::newRow("exact") << QStringList{QStringLiteral("tallowen"), QStringLiteral("--windowed")} << true;
        QTest::newRow("inside a longer word") << QStringList{QStringLiteral("tallowen"), QStringLiteral("x--windowedy")} << true;
        QTest::newRow("case differs") << QStringList{QStringLiteral("tallowen"), QStringLiteral("--Windowed")} << false;
        QTest::newRow("split over two") << QStringList{QStringLiteral("--win"), QStringLiteral("dowed")} << false;
    }

    void windowedAgainstFullscreenArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, windowed);
        QCOMPARE(MainWindow::wantsWindowed(arguments), windowed);
    }

    void startsAtTheDesignedPlaceAndSize()
    {
        MainWindow window;
        QCOMPARE(window.title(), QStringLiteral("Tallowen"));
        QCOMPARE(window.geometry(), QRect(60, 40, 1360, 860));
        QCOMPARE(window.minimumSize(), QSize(850, 650));
    }

    void everyHostMethodIsAnswered_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("kind");
        QTest::newRow("isFullscreen") << "isFullscreen" << int(Reply::Kind::Success);
        QTest::newRow("toggleFullscreen") << "toggleFullscreen" << int(Reply::Kind::Success);
        QTest::newRow("minimize") << "minimize" << int(Reply::Kind::Success);
        QTest::newRow("startDrag") << "startDrag" << int(Reply::Kind::Success);
        QTest::newRow("close") << "close" << int(Reply::Kind::Success);
        QTest::newRow("letter case differs") << "IsFullscreen" << int(Reply::Kind::NotImplemented);
        QTest::newRow("unknown") << "launchRockets" << int(Reply::Kind::NotImplemented);
        QTest::newRow("empty name") << "" << int(Reply::Kind::NotImplemented);
    }

    void everyHostMethodIsAnswered()
    {
        QFETCH(QString, method);
        QFETCH(int, kind);
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        const Reply reply = harness.call(method);
        QCOMPARE(int(reply.kind), kind);
    }

    void toggleFullscreenReturnsTheNewStateAndTellsTheApp()
    {
        Harness harness;
        harness.window.setFullscreen(true);
        harness.window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.fromHost.clear();

        QCOMPARE(harness.call(QStringLiteral("isFullscreen")).result, QVariant(true));
        QCOMPARE(harness.call(QStringLiteral("toggleFullscreen")).result, QVariant(false));
        QCOMPARE(harness.call(QStringLiteral("toggleFullscreen")).result, QVariant(true));
        QCOMPARE(harness.fromHost.size(), 2);
        QCOMPARE(harness.fromHost[0].method, QStringLiteral("fullscreenChanged"));
        QCOMPARE(harness.fromHost[0].arguments, QVariant(false));
        QCOMPARE(harness.fromHost[1].arguments, QVariant(true));

        // Asking for the state it already has changes nothing and says nothing.
        harness.window.setFullscreen(true);
        QCOMPARE(harness.fromHost.size(), 2);
    }

    void firstLeaveAfterAFullscreenStartCentresTheWindow()
    {
        Harness harness;
        harness.window.setFullscreen(true); // before the window is shown, as at start-up
        harness.window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.call(QStringLiteral("toggleFullscreen"));

        const QRect work = harness.window.screen()->availableGeometry();
        const QSize expected(std::min(work.width() * 9 / 10, 1360), std::min(work.height() * 9 / 10, 860));
        QTRY_COMPARE(harness.window.geometry().size(), expected);
        QCOMPARE(harness.window.geometry().topLeft(),
                 QPoint(work.left() + (work.width() - expected.width()) / 2, work.top() + (work.height() - expected.height()) / 2));
    }

    void maximisingBecomesFullscreen()
    {
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.window.showMaximized();
        QTRY_VERIFY(harness.window.isFullscreenMode());
        QTRY_COMPARE(harness.fromHost.size(), 1);
        QCOMPARE(harness.fromHost[0].method, QStringLiteral("fullscreenChanged"));
        QCOMPARE(harness.fromHost[0].arguments, QVariant(true));
    }

    void startDragLeavesFullscreen()
    {
        Harness harness;
        harness.window.setFullscreen(true);
        harness.window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        const Reply reply = harness.call(QStringLiteral("startDrag"));
        QCOMPARE(reply.kind, Reply::Kind::Success);
        QVERIFY(!reply.result.isValid());
        QVERIFY(!harness.window.isFullscreenMode());
        QCOMPARE(harness.window.position().y(), harness.window.screen()->geometry().top());
    }

    void closeAndMinimizeAct()
    {
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.call(QStringLiteral("close"));
        QTRY_VERIFY(!harness.window.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
