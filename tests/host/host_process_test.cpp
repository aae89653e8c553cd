/*
 * Starts the built host program as separate processes and judges it from outside, by its output
 * lines, exit codes, error text and the files it writes. Most tests launch through startHost,
 * follow progress with waitForLine and finish with stop; the screenshot test builds its own
 * processes, because it passes another variable and expects them to exit by themselves. The data
 * folder handed over in APPDATA decides which processes count as the same instance. A fresh
 * temporary folder per test therefore keeps one test's hosts from meeting another's.
 */
#include "host/single_instance.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The real host program with the real app module, started as separate processes under Xvfb.
class HostProcessTest : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QProcess> startHost(const QString &appData, const QStringList &arguments = {},
                                               const QString &program = QStringLiteral(TALLOWEN_HOST_PROGRAM))
    {
        auto process = std::make_unique<QProcess>();
        // The environment is read anew at each call, so a variable set with qputenv just before
        // startHost reaches the child as well. Building on it also keeps entries such as DISPLAY,
        // which the child needs to open a window.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("APPDATA"), appData);
        environment.insert(QStringLiteral("TALLOWEN_REPORT_EVENTS"), QStringLiteral("1"));
        process->setProcessEnvironment(environment);
        // start() returns before the program is up, so callers must wait for a line, a start or an
        // exit. The owning pointer matters when a check fails halfway: destroying a QProcess kills
        // a child that still runs.
        process->start(program, arguments);
        return process;
    }

    // Succeeds only on a whole line equal to the given one. Output read here is used up, so a
    // later call on the same process sees only what arrives afterwards.
    static bool waitForLine(QProcess &process, const QByteArray &line, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray seen;
        while (timer.elapsed() < timeoutMs) {
            // Chunks are joined because a read may end in the middle of a line: "first-fr"
            // followed by "ame" matches only once both are in the buffer.
            seen += process.readAllStandardOutput();
            if (seen.split('\n').contains(line))
                return true;
            // Checked after reading, so a process that prints the line and exits at once still
            // counts as a success, while one that died silently fails without using up the
            // timeout.
            if (process.state() == QProcess::NotRunning)
                return false;
            // Lets QProcess fetch output without a running event loop, and returns after 200 ms at
            // the latest so the timer and the process state are looked at again.
            process.waitForReadyRead(200);
        }
        return false;
    }

    static void stop(QProcess &process)
    {
        if (process.state() != QProcess::NotRunning) {
            // A polite request comes first, and the forced kill only after five seconds. The last
            // wait lets QProcess notice the end after a kill.
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }

private Q_SLOTS:
    void instanceKeyIsFnv1aOfTheFolder()
    {
        QCOMPARE(SingleInstance::fnv1a64(QByteArray()), 0xcbf29ce484222325ULL);
        // The byte 0x61 is mixed in by xor before the multiplication. That order separates FNV-1a
        // from FNV-1, and hashing no bytes at all could not show the difference.
        QCOMPARE(SingleInstance::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
        // The key carries the hash in decimal: 14695981039346656037 is 0xcbf29ce484222325.
        QCOMPARE(SingleInstance::instanceKey(QString()), QStringLiteral("Tallowen-14695981039346656037"));
        QVERIFY(SingleInstance::instanceKey(QStringLiteral("/home/a")) != SingleInstance::instanceKey(QStringLiteral("/home/b")));
    }

    void secondStartRaisesTheFirstAndExits()
    {
        QTemporaryDir appData;
        auto first = startHost(appData.path(), {QStringLiteral("--windowed")});
        // Waiting for the window settles who is first before the second process starts. If it
        // never comes, the host's error output becomes the failure message.
        QVERIFY2(waitForLine(*first, "first-frame"), first->readAllStandardError().constData());

        auto second = startHost(appData.path(), {QStringLiteral("--windowed"), QStringLiteral("ignored")});
        QVERIFY(second->waitForFinished(15000));
        // An exit code means something only after a normal exit, so the status is compared first.
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!second->readAllStandardOutput().contains("first-frame"));
        QVERIFY(waitForLine(*first, "raised"));
        QCOMPARE(first->state(), QProcess::Running);

        // Another data folder is another instance.
        QTemporaryDir otherData;
        auto other = startHost(otherData.path(), {QStringLiteral("--windowed")});
        QVERIFY(waitForLine(*other, "first-frame"));
        stop(*other);
        stop(*first);
    }

    // The installer that put a new version in place lets go of the old one only once the new one
    // has shown its window: the host says so by creating the file it was given.
    void firstFrameTellsTheInstallerItStarted()
    {
        QTemporaryDir appData;
        const QString started = appData.filePath(QStringLiteral("started"));
        // Set in the test's own environment because startHost copies from there, and removed right
        // after the start so that hosts of later tests do not inherit it.
        qputenv("TALLOWEN_UPDATE_STARTED", QFile::encodeName(started));
        auto host = startHost(appData.path(), {QStringLiteral("--windowed")});
        qunsetenv("TALLOWEN_UPDATE_STARTED");
        QVERIFY(host->waitForStarted());
        QVERIFY2(waitForLine(*host, "first-frame"), host->readAllStandardError().constData());
        // The file and the output line travel separately, so the file is polled for instead of
        // expected at once.
        QTRY_VERIFY(QFileInfo::exists(started));
        stop(*host);
    }

    void twoStartsAtOnceMakeExactlyOneInstance()
    {
        QTemporaryDir appData;
        auto a = startHost(appData.path(), {QStringLiteral("--windowed")});
        auto b = startHost(appData.path(), {QStringLiteral("--windowed")});
        QVERIFY(a->waitForStarted() && b->waitForStarted());
        // Exactly one of them leaves on its own with code 0.
        QElapsedTimer timer;
        timer.start();
        // qWait runs the event loop, through which QProcess learns that a child has ended.
        while (a->state() == QProcess::Running && b->state() == QProcess::Running && timer.elapsed() < 20000)
            QTest::qWait(100);
        // If neither process left in time, this picks b, which is still running, and the state
        // check below fails.
        QProcess *left = a->state() == QProcess::NotRunning ? a.get() : b.get();
        QProcess *kept = left == a.get() ? b.get() : a.get();
        QCOMPARE(left->state(), QProcess::NotRunning);
        QCOMPARE(left->exitCode(), 0);
        QVERIFY(waitForLine(*kept, "first-frame"));
        // Gives the remaining process time to leave as well, which the next check would catch.
        QTest::qWait(500);
        QCOMPARE(kept->state(), QProcess::Running);
        stop(*kept);
    }

    void staleSocketFromACrashedRunIsNotObeyed()
    {
        QTemporaryDir appData;
        const QString key = SingleInstance::instanceKey(appData.path());
        const QString runtime = privateRuntimeFolder();
        QVERIFY(!runtime.isEmpty());
        // What a crashed run leaves: its socket file and a lock naming a process that is gone.
        QFile socketFile(runtime + QLatin1Char('/') + key);
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();
        QFile lock(runtime + QLatin1Char('/') + key + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The number is above the highest process id Linux can hand out (4194304 on 64-bit
        // systems), so it cannot belong to a running process by chance.
        lock.write("999999999\ntallowen\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        auto host = startHost(appData.path(), {QStringLiteral("--windowed")});
        QVERIFY2(waitForLine(*host, "first-frame"), host->readAllStandardError().constData());
        stop(*host);
    }

    void windowedStartAgainstFullscreenStart()
    {
        QTemporaryDir appData;
        const QString windowedShot = appData.filePath(QStringLiteral("windowed.png"));
        const QString fullShot = appData.filePath(QStringLiteral("full.png"));
        // A failed check in here returns from the lambda only. The test then goes on to load an
        // image that may not exist, whose size is 0 by 0.
        const auto shoot = [&](const QString &file, const QStringList &arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("APPDATA"), appData.path());
            environment.insert(QStringLiteral("TALLOWEN_SCREENSHOT"), file);
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(TALLOWEN_HOST_PROGRAM), arguments);
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitCode(), 0);
        };
        shoot(windowedShot, {QStringLiteral("--windowed")});
        shoot(fullShot, {});
        const QImage windowed(windowedShot);
        const QImage full(fullShot);
        QCOMPARE(windowed.size(), QSize(1360, 860));
        QCOMPARE(full.size(), QSize(1920, 1080)); // the test display's screen
        // The root view draws: the window is not left blank.
        QVERIFY(windowed.pixelColor(10, 10) != QColor(Qt::white));
    }

    void missingOrBrokenAppModuleFailsClearly()
    {
        QTemporaryDir install;
        const QString program = install.filePath(QStringLiteral("tallowen"));
        // The copy sits in a folder without data/app.so, so the program finds no module beside it,
        // and the built program's own folder stays untouched.
        QVERIFY(QFile::copy(QStringLiteral(TALLOWEN_HOST_PROGRAM), program));
        QFile::setPermissions(program, QFileDevice::ExeOwner | QFileDevice::ReadOwner);

        auto missing = startHost(install.path(), {}, program);
        QVERIFY(missing->waitForFinished(15000));
        QCOMPARE(missing->exitCode(), 1);
        QVERIFY(missing->readAllStandardError().contains("app module"));

        QVERIFY(QDir(install.path()).mkpath(QStringLiteral("data")));
        QFile broken(install.filePath(QStringLiteral("data/app.so")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a shared library");
        broken.close();
        // The same program now finds a file that is no library. Its different error text keeps the
        // two failures apart, although both exit with 1.
        auto garbage = startHost(install.path(), {}, program);
        QVERIFY(garbage->waitForFinished(15000));
        QCOMPARE(garbage->exitCode(), 1);
        QVERIFY(garbage->readAllStandardError().contains("could not be loaded"));
    }
};

// The test process opens no window itself, so it needs no GUI application object; the hosts it
// starts do.
QTEST_GUILESS_MAIN(HostProcessTest)
#include "host_process_test.moc"
