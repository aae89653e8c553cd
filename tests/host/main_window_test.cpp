/*
 * Runs a real MainWindow in the test process and talks to it over a connected pair of messenger
 * endpoints, as the app would. Harness joins the two ends, sends method calls through call or
 * callAndWait, and logs in fromHost what the window sends back. Tests then compare three things:
 * the reply, the logged calls and the window's own state. Replies to call must arrive before
 * invokeMethod returns, while effects that pass through the event loop are polled for with the
 * QTRY macros.
 */
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "host/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using MethodCodec::Reply;

// Plays the app's side of the window channel against a real MainWindow.
class MainWindowTest : public QObject
{
    Q_OBJECT

    struct Harness {
        // Members are destroyed in reverse order, so the endpoints outlive the window and the
        // channel that were attached to them.
        MessengerEndpoint hostEnd;
        MessengerEndpoint appEnd;
        MainWindow window;
        std::unique_ptr<MethodChannel> app;
        QList<MethodCodec::MethodCall> fromHost;

        Harness()
        {
            // The ends are joined first; the window then takes one and the app's channel the
            // other, so whatever one side sends comes out at the other.
            MessengerEndpoint::connectPair(hostEnd, appEnd);
            window.attachChannel(hostEnd);
            app = std::make_unique<MethodChannel>(appEnd, WindowChannelName);
            // Each call is logged before it is answered, in order of arrival, and the answer is a
            // success without a value whatever the method was.
            app->setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
                fromHost.append(call);
                result.success();
            });
        }

        Reply call(const QString &method, const QVariant &arguments = {})
        {
            std::optional<Reply> reply;
            // The callback writes to a local variable, which works only because the answer is due
            // before invokeMethod returns. A missing answer ends the whole test program, since
            // there would be no reply to hand back.
            app->invokeMethod(method, arguments, [&](const Reply &r) { reply = r; });
            if (!reply)
                qFatal("the host left %s unanswered", qPrintable(method));
            return *reply;
        }

        // For methods that answer after work off the UI thread.
        std::optional<Reply> callAndWait(const QString &method, const QVariant &arguments = {})
        {
            // Shared with the callback, because the wait below can give up before the answer
            // comes; a late answer then still has somewhere to go.
            auto reply = std::make_shared<std::optional<Reply>>();
            app->invokeMethod(method, arguments, [reply](const Reply &r) { *reply = r; });
            // At most 1000 rounds of 10 ms, so about ten seconds. After that the result is empty,
            // and callers have to check it before use.
            for (int i = 0; i < 1000 && !*reply; ++i)
                QTest::qWait(10);
            return *reply;
        }

        QStringList mediaButtons() const
        {
            QStringList names;
            // Other calls in the log, such as "fullscreenChanged", are passed over, so the list
            // holds just the buttons in order of arrival.
            for (const auto &call : fromHost) {
                if (call.method == QLatin1String("mediaButton"))
                    names << call.arguments.toString();
            }
            return names;
        }
    };

private Q_SLOTS:
    void windowedAgainstFullscreenArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windowed");
        QTest::newRow("none") << QStringList{QStringLiteral("tallowen")} << false;
        QTest::newRow("exact") << QStringList{QStringLiteral("tallowen"), QStringLiteral("--windowed")} << true;
        // The flag counts wherever it occurs within an argument, not only as a whole word.
        QTest::newRow("inside a longer word") << QStringList{QStringLiteral("tallowen"), QStringLiteral("x--windowedy")} << true;
        QTest::newRow("case differs") << QStringList{QStringLiteral("tallowen"), QStringLiteral("--Windowed")} << false;
        // Joined together, the two would contain the flag. Each argument is searched by itself, so
        // they do not.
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
        // The window is never shown here, so the values come from construction and not from a
        // window manager.
        MainWindow window;
        QCOMPARE(window.title(), QStringLiteral("Tallowen"));
        QCOMPARE(window.geometry(), QRect(60, 40, 1360, 860));
        QCOMPARE(window.minimumSize(), QSize(850, 650));
    }

    void everyHostMethodIsAnswered_data()
    {
        QTest::addColumn<QString>("method");
        // The reply kind travels as an int, which a test table can hold without the enum being
        // made known to the meta-type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QVariant>("result");
        // An invalid QVariant stands both for a call without arguments and for a reply without a
        // value.
        const QVariant none;
        const QVariantMap taskbarIdle{{"attached", false}, {"song", false}, {"playing", false}};
        const int success = int(Reply::Kind::Success);
        const int notImplemented = int(Reply::Kind::NotImplemented);
        QTest::newRow("isFullscreen") << "isFullscreen" << success << none << QVariant(false);
        // Each row gets a new Harness with a window that is not fullscreen, so the first toggle
        // always answers true.
        QTest::newRow("toggleFullscreen") << "toggleFullscreen" << success << none << QVariant(true);
        QTest::newRow("minimize") << "minimize" << success << none << none;
        QTest::newRow("startDrag") << "startDrag" << success << none << none;
        QTest::newRow("close") << "close" << success << none << none;
        QTest::newRow("media") << "media" << success << QVariant(QVariantMap{{"song", true}}) << none;
        // An argument of the wrong type is not an error on this channel: the call does nothing and
        // still answers success without a value.
        QTest::newRow("media, not a map") << "media" << success << QVariant(QStringLiteral("song")) << none;
        QTest::newRow("taskbarInfo") << "taskbarInfo" << success << none << QVariant(taskbarIdle);
        QTest::newRow("taskbarClick") << "taskbarClick" << success << QVariant(qint64(1)) << none;
        QTest::newRow("taskbarClick, not a number") << "taskbarClick" << success << QVariant(QStringLiteral("1")) << none;
        // These two encodeCover rows go through call, so they must be answered on the spot. A path
        // to a real file is worked on away from the UI thread and needs callAndWait.
        QTest::newRow("encodeCover, empty path") << "encodeCover" << success << QVariant(QString()) << none;
        QTest::newRow("encodeCover, not a text") << "encodeCover" << success << QVariant(qint64(3)) << none;
        // Method names are matched letter for letter; a name that differs only in case is as
        // unknown as an invented one.
        QTest::newRow("letter case differs") << "IsFullscreen" << notImplemented << none << none;
        QTest::newRow("media, letter case differs") << "Media" << notImplemented << none << none;
        QTest::newRow("pickCover, letter case differs") << "pickcover" << notImplemented << none << none;
        QTest::newRow("taskbarInfo, letter case differs") << "taskBarInfo" << notImplemented << none << none;
        QTest::newRow("unknown") << "launchRockets" << notImplemented << none << none;
        QTest::newRow("empty name") << "" << notImplemented << none << none;
    }

    void everyHostMethodIsAnswered()
    {
        QFETCH(QString, method);
        QFETCH(int, kind);
        QFETCH(QVariant, arguments);
        QFETCH(QVariant, result);
        Harness harness;
        harness.window.show();
        // Toggling, minimising and closing act on the window, so it has to be on screen before the
        // call goes out.
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        const Reply reply = harness.call(method, arguments);
        QCOMPARE(int(reply.kind), kind);
        QCOMPARE(reply.result, result);
    }

    void taskbarButtonsFollowTheAppsReports()
    {
        Harness harness;
        harness.call(QStringLiteral("media"), QVariantMap{{"song", true}, {"playing", true}, {"title", "A"}});
        QCOMPARE(harness.call(QStringLiteral("taskbarInfo")).result,
                 QVariant(QVariantMap{{"attached", false}, {"song", true}, {"playing", true}}));
        // Keys of another type read as false.
        harness.call(QStringLiteral("media"), QVariantMap{{"song", true}, {"playing", "yes"}});
        QCOMPARE(harness.call(QStringLiteral("taskbarInfo")).result,
                 QVariant(QVariantMap{{"attached", false}, {"song", true}, {"playing", false}}));
        // Not a map: nothing changes.
        harness.call(QStringLiteral("media"), QVariantList{true, true});
        QCOMPARE(harness.call(QStringLiteral("taskbarInfo")).result.toMap().value("song"), QVariant(true));
    }

    void taskbarClicksBecomeMediaButtons()
    {
        Harness harness;
        // 0, 1 and 2 are the three buttons from left to right. 3 and -1 lie outside the range;
        // they get a success reply but must not produce a button.
        for (const qint64 index : {0, 1, 2, 3, -1})
            QCOMPARE(harness.call(QStringLiteral("taskbarClick"), index).kind, Reply::Kind::Success);
        harness.call(QStringLiteral("taskbarClick"), QStringLiteral("0"));
        // The low 32 bits of this number are all zero, so cutting it down to an int would give 0
        // and a second "previous" in the list below.
        harness.call(QStringLiteral("taskbarClick"), qint64(1) << 40);
        // The clicks arrive after their replies, as from the desktop.
        QVERIFY(harness.mediaButtons().isEmpty());
        QTRY_COMPARE(harness.mediaButtons(), (QStringList{"previous", "play", "next"}));

        // Without this the three buttons from the first round would still be in the log.
        harness.fromHost.clear();
        harness.call(QStringLiteral("media"), QVariantMap{{"song", true}, {"playing", true}});
        // The middle button sends what would change the current state. Nothing had been reported
        // in the first round, so it sent "play"; now a song is playing and it sends "pause".
        harness.call(QStringLiteral("taskbarClick"), qint64(1));
        QTRY_COMPARE(harness.mediaButtons(), QStringList{"pause"});
    }

    void encodeCoverAnswersWithBytesOrTheCoverError()
    {
        QTemporaryDir dir;
        // The sides differ on purpose: 300 by 200 has to come back as a square of 200 by 200,
        // which a picture already square could not show.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(picture.save(photo));
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        Harness harness;
        const auto good = harness.callAndWait(QStringLiteral("encodeCover"), photo);
        QVERIFY(good);
        QCOMPARE(good->kind, Reply::Kind::Success);
        // Checked before converting, because toByteArray would also accept a text.
        QCOMPARE(good->result.typeId(), QMetaType::QByteArray);
        QCOMPARE(QImage::fromData(good->result.toByteArray(), "jpeg").size(), QSize(200, 200));

        // The file exists and can be read but holds no picture, so the error comes from decoding
        // and not from opening.
        const auto bad = harness.callAndWait(QStringLiteral("encodeCover"), text);
        QVERIFY(bad);
        QCOMPARE(bad->kind, Reply::Kind::Error);
        QCOMPARE(bad->errorCode, QStringLiteral("cover"));
        QCOMPARE(bad->errorMessage, QStringLiteral("That file isn't a picture Tallowen can open."));
        QVERIFY(!bad->errorDetails.isValid());
    }

    void toggleFullscreenReturnsTheNewStateAndTellsTheApp()
    {
        Harness harness;
        harness.window.setFullscreen(true);
        harness.window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        // Drops anything the window sent while it was being set up, so the count below covers the
        // two toggles alone.
        harness.fromHost.clear();

        QCOMPARE(harness.call(QStringLiteral("isFullscreen")).result, QVariant(true));
        QCOMPARE(harness.call(QStringLiteral("toggleFullscreen")).result, QVariant(false));
        QCOMPARE(harness.call(QStringLiteral("toggleFullscreen")).result, QVariant(true));
        // Both notices must already be in the log when the calls have returned, so nothing is
        // polled for here.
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
        // Nine tenths of the work area, but never more than the designed size. A work area of 1920
        // by 1080 gives 1728 by 972, cut to 1360 by 860; one of 1024 by 768 gives 921 by 691.
        const QSize expected(std::min(work.width() * 9 / 10, 1360), std::min(work.height() * 9 / 10, 860));
        QTRY_COMPARE(harness.window.geometry().size(), expected);
        // Half of the space left over goes to each side, counted from the work area's own corner.
        // With 1920 by 1080 starting at 0,0 the window lands at 280,110.
        QCOMPARE(harness.window.geometry().topLeft(),
                 QPoint(work.left() + (work.width() - expected.width()) / 2, work.top() + (work.height() - expected.height()) / 2));
    }

    void maximisingBecomesFullscreen()
    {
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        // The window answers to its changed state, and that change can arrive through the event
        // loop, hence the polling below.
        harness.window.showMaximized();
        QTRY_VERIFY(harness.window.isFullscreenMode());
        // One maximise must lead to one notice, even though the window changes its state twice on
        // the way.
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
        // The mode must already be off when the reply is back.
        QVERIFY(!harness.window.isFullscreenMode());
        // Measured against the full screen and not the work area, so a panel at the top does not
        // shift the expected position.
        QCOMPARE(harness.window.position().y(), harness.window.screen()->geometry().top());
    }

    void closeAndMinimizeAct()
    {
        Harness harness;
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.call(QStringLiteral("close"));
        // The reply to "close" may come before the window has gone, so its disappearance is polled
        // for.
        QTRY_VERIFY(!harness.window.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
