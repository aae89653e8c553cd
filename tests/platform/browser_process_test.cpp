/*
 * Checks how BrowserProcess finds a browser, builds its command line, starts it and ends it
 * together with its helpers. Small shell scripts stand in for the browser, so none has to be
 * installed. The program has two roles: main normally runs the tests, but with ParentVariable set
 * it acts as the app and starts the script named there, so that a test can kill it from outside.
 * Whether a browser is really gone is judged by the live members of its process group, whose id is
 * the browser's pid.
 */
#include "platform/browser/browser_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char ParentVariable[] = "TALLOWEN_TEST_BROWSER_PARENT";

// A stand-in browser: a shell script with `body`.
QString writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Leaves the other options at their defaults, which launchArguments relies on to see that headless
// is on by default.
BrowserProcess::LaunchOptions optionsFor(const QString &executable)
{
    BrowserProcess::LaunchOptions options;
    options.executable = executable;
    options.url = QStringLiteral("about:blank");
    options.profileFolder = QStringLiteral("/nonexistent");
    return options;
}

// Sets a variable for the length of a scope and puts the old state back at its end, also when a
// failed check leaves the test early. wasSet is kept apart because qgetenv returns an empty array
// both for an unset variable and for an empty one.
struct Environment {
    QByteArray name;
    QByteArray saved;
    bool wasSet;
    Environment(const char *variable, const QByteArray &value)
        : name(variable), saved(qgetenv(variable)), wasSet(qEnvironmentVariableIsSet(variable))
    {
        qputenv(variable, value);
    }
    ~Environment()
    {
        if (wasSet)
            qputenv(name.constData(), saved);
        else
            qunsetenv(name.constData());
    }
};

// The app side of the parent-death test: starts the stand-in, prints its pid, and waits to be killed.
int runAsParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BrowserProcess browser;
    auto starting = browser.start(optionsFor(qEnvironmentVariable(ParentVariable)));
    if (!QCoro::waitFor(std::move(starting)))
        return 2;
    std::printf("%lld\n", static_cast<long long>(*browser.pid()));
    // Standard output is a pipe here and so fully buffered. Without the flush the pid would never
    // reach the test, as exec() doesn't return before the kill.
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class BrowserProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheBrowser_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen"); // $TALLOWEN_BROWSER; "@" stands for the folder
        QTest::addColumn<QString>("found");  // empty: none
        // In order of preference. Each mid(n) takes away the n best names, so mid(1) leaves
        // google-chrome as the first choice and mid(2) chromium.
        const QStringList all = {QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome"),
                                 QStringLiteral("chromium"), QStringLiteral("chromium-browser")};
        QTest::newRow("all") << all << QString() << "google-chrome-stable";
        QTest::newRow("chrome") << all.mid(1) << QString() << "google-chrome";
        QTest::newRow("chromium") << all.mid(2) << QString() << "chromium";
        QTest::newRow("chromium-browser") << all.mid(3) << QString() << "chromium-browser";
        QTest::newRow("none") << QStringList() << QString() << QString();
        QTest::newRow("chosen path") << all << "@/mybrowser" << "mybrowser";
        QTest::newRow("chosen name") << all << "mybrowser" << "mybrowser";
        // A chosen browser that doesn't exist is passed over, and the usual search goes on.
        QTest::newRow("chosen missing") << all.mid(2) << "@/gone" << "chromium";
    }

    void findsTheBrowser()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QFETCH(QString, found);
        QTemporaryDir dir;
        // mybrowser is there in every row, so the "none" row also shows that it is never picked
        // unless chosen.
        for (const QString &name : installed + QStringList{QStringLiteral("mybrowser")})
            writeScript(dir.filePath(name), "exit 0");
        // The temporary folder is the whole PATH, so browsers installed on the machine can't
        // change the result.
        const Environment path("PATH", dir.path().toLocal8Bit());
        // "@/mybrowser" becomes a full path in the temporary folder, while plain "mybrowser" has
        // to be found through PATH. Rows without a choice set the variable to empty, which must
        // count as no choice.
        const Environment choice("TALLOWEN_BROWSER", chosen.replace(QLatin1Char('@'), dir.path()).toLocal8Bit());
        const std::optional<QString> result = BrowserProcess::findBrowserExecutable();
        if (found.isEmpty())
            QVERIFY(!result);
        else
            QCOMPARE(result, dir.filePath(found));
    }

    void launchArguments()
    {
        BrowserProcess::LaunchOptions options = optionsFor(QStringLiteral("chromium"));
        options.url = QStringLiteral("http://127.0.0.1:5/launch/x");
        options.profileFolder = QStringLiteral("/data/profiles/player");
        const QStringList expected = {
            QStringLiteral("--app=http://127.0.0.1:5/launch/x"),
            QStringLiteral("--user-data-dir=/data/profiles/player"),
            QStringLiteral("--autoplay-policy=no-user-gesture-required"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--window-size=460,220"),
            QStringLiteral("--window-position=-32000,-32000"),
            QStringLiteral("--disable-background-timer-throttling"),
            QStringLiteral("--disable-renderer-backgrounding"),
            QStringLiteral("--disable-backgrounding-occluded-windows"),
            QStringLiteral("--disk-cache-size=8388608"),
            QStringLiteral("--disable-features=HardwareMediaKeyHandling,GlobalMediaControls"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--password-store=basic"),
        };
        // The lists are compared whole, so the order of the arguments and the absence of extra
        // ones are checked too.
        QCOMPARE(BrowserProcess::launchArguments(options), expected + QStringList{QStringLiteral("--headless")});
        options.headless = false;
        QCOMPARE(BrowserProcess::launchArguments(options), expected);
        options.noSandbox = true;
        QCOMPARE(BrowserProcess::launchArguments(options), expected + QStringList{QStringLiteral("--no-sandbox")});
    }

    void closeEndsTheWholeGroup_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("members"); // the shell and its helpers
        // Three members: the shell, kept alive by wait, and two sleeps.
        QTest::newRow("ends on TERM") << QByteArray("sleep 300 &\nsleep 300 &\nwait") << 3;
        // An ignored signal stays ignored in the programs a shell starts, so neither the shell nor
        // its sleep ends on TERM and close() has to go further.
        QTest::newRow("ignores TERM") << QByteArray("trap '' TERM\nsleep 300 &\nwait") << 2;
    }

    void closeEndsTheWholeGroup()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, members);
        QTemporaryDir dir;
        BrowserProcess browser;
        QSignalSpy exited(&browser, &BrowserProcess::exited);
        auto starting = browser.start(optionsFor(writeScript(dir.filePath(QStringLiteral("browser")), script)));
        QVERIFY(QCoro::waitFor(std::move(starting)));
        // Copied now, because pid() is empty once the browser is closed.
        const qint64 pid = *browser.pid();
        QVERIFY(browser.isRunning());
        QCOMPARE(qint64(::getpgid(pid_t(pid))), pid); // a group of its own
        // Were the group shared with the test, a signal to the whole group would hit the test as
        // well.
        QVERIFY(pid != ::getpgrp());
        // Retried, since the shell may still be starting its helpers when start() has finished.
        QTRY_COMPARE(BrowserProcess::liveGroupMembers(pid).size(), members);

        auto closing = browser.close();
        QCoro::waitFor(std::move(closing));
        // Checked once, without waiting: when close() finishes, the group must already be gone.
        QVERIFY(BrowserProcess::liveGroupMembers(pid).isEmpty());
        QVERIFY(!browser.isRunning());
        QVERIFY(!browser.pid());
        QCOMPARE(exited.count(), 1);

        auto again = browser.close(); // nothing to close
        QCoro::waitFor(std::move(again));
        // Still one, so a second close() doesn't report the exit again.
        QCOMPARE(exited.count(), 1);
    }

    void aBrowserThatCannotStart()
    {
        BrowserProcess browser;
        auto starting = browser.start(optionsFor(QStringLiteral("/nonexistent/browser")));
        QVERIFY(!QCoro::waitFor(std::move(starting)));
        QVERIFY(!browser.isRunning());
        QVERIFY(!browser.pid());
    }

    void endsWhenTheAppIsKilled()
    {
        QTemporaryDir dir;
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // exec puts sleep in the shell's place, so the group has a single process, with the pid
        // the app prints. Left alone it would run for 300 seconds, far longer than the checks
        // wait.
        environment.insert(QLatin1String(ParentVariable), writeScript(dir.filePath(QStringLiteral("browser")), "exec sleep 300"));
        app.setProcessEnvironment(environment);
        // Starts this same program again. The variable sends its main into runAsParent.
        app.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY(app.canReadLine());
        const qint64 pid = app.readLine().trimmed().toLongLong();
        // Text that isn't a number gives 0, which must not be used as a group id.
        QVERIFY(pid > 0);
        QTRY_VERIFY(!BrowserProcess::liveGroupMembers(pid).isEmpty());
        ::kill(pid_t(app.processId()), SIGKILL);
        QVERIFY(app.waitForFinished());
        // SIGKILL gives the app no chance to run a destructor or close(), so the browser has to
        // end without the app's help. That takes a moment, hence the retry.
        QTRY_VERIFY(BrowserProcess::liveGroupMembers(pid).isEmpty());
    }
};

// Written out instead of using a QTest main macro, because the role must be chosen before any test
// runs.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ParentVariable))
        return runAsParent(argc, argv);
    QCoreApplication app(argc, argv);
    BrowserProcessTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "browser_process_test.moc"
