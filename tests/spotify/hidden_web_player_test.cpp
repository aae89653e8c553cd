#include "core/time/clock.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/browser_profiles.h"
#include "platform/browser/launch_page.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/spotify_playback_error.h"
#include "support/fakes/spotify/fake_playback_script.h"
#include "support/other_user.h"
#include "support/raw_http_get.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

const char Chromium[] = "/usr/bin/chromium";
const char ParentVariable[] = "TALLOWEN_TEST_PLAYER_PROFILES";
constexpr int BrowserWaitMs = 30000;

WebPlayerSettings settingsFor(const QUrl &scriptBase)
{
    WebPlayerSettings settings;
    settings.playbackScriptUrl = WebPlayerSettings::playbackScriptUrlAt(scriptBase);
    settings.headless = true;
    // The browser refuses its sandbox as root, which is how the tests run here.
    settings.noSandbox = ::geteuid() == 0;
    return settings;
}

qint64 groupOf(qint64 pid)
{
    return ::getpgid(pid_t(pid));
}

// The process ids of the sound server's playback streams.
QList<qint64> soundStreamPids()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished();
    QList<qint64> pids;
    static const QRegularExpression processId(QStringLiteral("application\\.process\\.id = \"(\\d+)\""));
    auto matches = processId.globalMatch(QString::fromUtf8(pactl.readAllStandardOutput()));
    while (matches.hasNext())
        pids.append(matches.next().captured(1).toLongLong());
    return pids;
}

// Those of the browser's process group.
QList<qint64> soundStreamsOf(qint64 group)
{
    QList<qint64> pids = soundStreamPids();
    pids.removeIf([group](qint64 pid) { return groupOf(pid) != group; });
    return pids;
}

// Media-control entries of the browser on the session bus.
QStringList browserMediaControls()
{
    const QStringList names = QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
    return names.filter(QRegularExpression(QStringLiteral("^org\\.mpris\\.MediaPlayer2\\.chrom")));
}

// Run as another user: reads the browser's command line, follows whatever address it names
// (without letting the answer redirect it), and tries the page's token path; prints what it got.
const char LaunchThief[] = R"PY(
import socket, sys
pid = sys.argv[1]
arguments = open('/proc/%s/cmdline' % pid, 'rb').read().split(b'\0')
print('command line read')
def get(port, target):
    s = socket.create_connection(('127.0.0.1', port), timeout=5)
    s.sendall(('GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n' % (target, port)).encode())
    data = b''
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
    return data.decode('latin-1')
for argument in arguments:
    if not argument.startswith(b'--app='):
        continue
    address = argument[len('--app='):].decode()
    print('address', address)
    if address.startswith('file://'):
        try:
            print('launch page:', open(address[len('file://'):]).read())
        except OSError as error:
            print('launch page refused:', error)
    elif address.startswith('http://127.0.0.1:'):
        rest = address[len('http://127.0.0.1:'):]
        port = int(rest.split('/')[0])
        path = rest[len(rest.split('/')[0]):]
        answer = get(port, path)
        print(answer)
        for line in answer.split('\r\n'):
            if line.lower().startswith('location:'):
                page = line.split(':', 1)[1].strip()
                print('page at', page)
                print(get(port, page[:-len('/player')] + '/token'))
)PY";

struct Rig {
    TempAppData appData;
    PlayerLog log{appData.path(QStringLiteral("player.log"))};
    FakePlaybackScript script;
    WebPlayerSettings settings = settingsFor(script.baseUrl());
    PlayerPageServer server{settings, log, Clock::system(),
                            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("token-1"); },
                            [] {}};
    QString profiles = appData.path(HiddenPlayerBrowser::profilesFolderName());
    HiddenPlayerBrowser browser{settings, profiles, log};

    Rig()
    {
        qputenv("TALLOWEN_BROWSER", Chromium);
        QVERIFY(server.startPageServer());
        // As the playback does: once the page has loaded, the launch page goes.
        QObject::connect(&server, &PlayerPageServer::pageServed, &browser, [this] { browser.pageLoaded(); });
    }
    ~Rig() { close(browser); }

    qint64 launch(HiddenPlayerBrowser &which, const QUrl &url)
    {
        auto launching = which.launchBrowser(url);
        return QCoro::waitFor(std::move(launching));
    }
    static void close(HiddenPlayerBrowser &which)
    {
        auto closing = which.closeBrowser();
        QCoro::waitFor(std::move(closing));
    }
    QString logText() const { return QString::fromUtf8(appData.readFile(QStringLiteral("player.log"))); }
};

QCoro::Task<QString> awaitReady(PlayerPageServer::ReadyWait wait)
{
    co_return co_await wait->wait();
}

// The app side of the parent-death test: starts the hidden player, prints its pid, waits to be killed.
int runAsParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PlayerLog log(qEnvironmentVariable(ParentVariable) + QStringLiteral("/player.log"));
    WebPlayerSettings settings;
    settings.noSandbox = ::geteuid() == 0;
    HiddenPlayerBrowser browser(settings, qEnvironmentVariable(ParentVariable), log);
    auto launching = browser.launchBrowser(QUrl(QStringLiteral("about:blank")));
    const qint64 pid = QCoro::waitFor(std::move(launching));
    std::printf("%lld\n", static_cast<long long>(pid));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class HiddenWebPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo(QLatin1String(Chromium)).isExecutable())
            QSKIP("Chromium is not installed");
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        QVERIFY2(pactl.waitForFinished() && pactl.exitCode() == 0, "No sound server: run this through scripts/test");
    }

    void playsFollowsThePageAndCloses()
    {
        Rig rig;
        QSignalSpy requests(&rig.server, &PlayerPageServer::pageRequested);
        const auto volumePolls = [&] {
            int polls = 0;
            for (const QList<QVariant> &request : std::as_const(requests))
                polls += request.at(0).toString() == QLatin1String("/volume");
            return polls;
        };
        rig.server.sendPageCommand(QStringLiteral("pause")); // from before the page loaded: never run
        const auto ready = startProbe(awaitReady(rig.server.beginReadyWait()));

        const QUrl launch = rig.server.launchUrl();
        const qint64 pid = rig.launch(rig.browser, launch);
        QCOMPARE(groupOf(pid), pid);
        QCOMPARE(rig.browser.profileFolder(), rig.profiles + QStringLiteral("/player"));
        // Other users can read the command line: it names only the launch page in the private
        // profile folder, never the loopback address or its tokens.
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        const QByteArray arguments = commandLine.readAll();
        const QString launchPage = rig.browser.profileFolder() + QLatin1Char('/') + LaunchPage::fileName();
        QVERIFY(arguments.contains("--app=" + QUrl::fromLocalFile(launchPage).toEncoded()));
        QVERIFY(!arguments.contains(launch.toEncoded()));
        QVERIFY(!arguments.contains(launch.path().toLatin1()));
        QVERIFY(!arguments.contains(rig.server.pathToken().toLatin1()));

        QTRY_VERIFY_WITH_TIMEOUT(rig.script.hasCall(QStringLiteral("created Tallowen Player 0.8")), BrowserWaitMs);
        QTRY_VERIFY(rig.script.hasCall(QStringLiteral("connect")));
        QTRY_VERIFY(rig.script.hasCall(QStringLiteral("token token-1")));
        QCOMPARE(rawHttpGet(launch.port(), launch.path().toLatin1()).status, 404);
        // Followed and loaded: the launch page is gone.
        QVERIFY(!QFileInfo::exists(launchPage));

        rig.script.becomeReady(QStringLiteral("device-0123456789"));
        QTRY_VERIFY(ready->done);
        QCOMPARE(ready->value, QStringLiteral("device-0123456789"));
        QTRY_VERIFY(rig.script.hasCall(QStringLiteral("activateElement")));
        QTRY_VERIFY(rig.logText().contains(QStringLiteral("page /log: audio unlocked")));
        QVERIFY(rig.logText().contains(QStringLiteral("ready as device device\u2026")));

        // The first volume answer is applied; its command is only remembered.
        QTRY_VERIFY(rig.script.volumes().contains(0.8));
        QTRY_VERIFY(volumePolls() >= 3);
        QVERIFY(!rig.script.hasCall(QStringLiteral("pause")));

        FakePlaybackScript::State playing;
        playing.positionMs = 1000;
        playing.durationMs = 200000;
        playing.uri = QStringLiteral("spotify:track:abc");
        rig.script.changeState(playing);
        QTRY_VERIFY(rig.logText().contains(QStringLiteral("page /state: playing spotify:track:abc\n")));
        QTRY_VERIFY_WITH_TIMEOUT(!soundStreamsOf(pid).isEmpty(), BrowserWaitMs);
        const QList<qint64> streams = soundStreamsOf(pid);
        QTRY_COMPARE(rig.server.estimate().durationMs, 200000);
        QCOMPARE(rig.server.estimate().paused, false);
        QVERIFY(rig.logText().contains(QStringLiteral("report: playing at 1000 of 200000 ms")));
        QCOMPARE(browserMediaControls(), QStringList());

        // Changes of 0.004 or less do not reach the player.
        rig.server.setVolume(0.5);
        QTRY_VERIFY(rig.script.volumes().contains(0.5));
        rig.server.setVolume(0.503);
        const int polls = volumePolls();
        QTRY_VERIFY(volumePolls() >= polls + 3);
        rig.server.setVolume(0.506);
        QTRY_VERIFY(rig.script.volumes().contains(0.506));
        QVERIFY(!rig.script.volumes().contains(0.503));

        // A pause fades out, then pauses; a play fades back in.
        const int before = rig.script.volumes().size();
        rig.server.sendPageCommand(QStringLiteral("pause"));
        QTRY_VERIFY(rig.script.hasCall(QStringLiteral("pause")));
        QTRY_VERIFY(rig.server.pausedReported());
        const QList<double> fade = rig.script.volumes().mid(before);
        QVERIFY(fade.size() >= 3);
        QVERIFY(fade.contains(0.0));
        QVERIFY(*std::max_element(fade.begin(), fade.end()) < 0.506);
        rig.server.sendPageCommand(QStringLiteral("play"));
        // The fade back in runs on the page's own timers, slower on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(rig.script.volumes().last(), 0.506, 20000);
        QCOMPARE(browserMediaControls(), QStringList());

        Rig::close(rig.browser);
        QVERIFY(BrowserProcess::liveGroupMembers(pid).isEmpty());
        QVERIFY(!rig.browser.isBrowserRunning());
        QVERIFY(rig.logText().contains(QStringLiteral("closing the hidden player (process %1 and its helpers)").arg(pid)));
        QTRY_VERIFY(!soundStreamPids().contains(streams.first()));
        QVERIFY(!rig.logText().contains(rig.server.pathToken()));
    }

    // Every local user can read a process's command line. Another user who races the browser to
    // the address found there must get neither the page's path nor an access token.
    void anotherUserCannotUseTheLaunchAddress()
    {
        if (!OtherUser::available())
            QSKIP("acting as another user needs root, setpriv and python3");
        Rig rig;
        // A browser that starts and then only waits: the attacker is surely first.
        QTemporaryDir bin;
        const QString idle = bin.filePath(QStringLiteral("idle-browser"));
        QFile script(idle);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nwhile :; do sleep 1; done\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("TALLOWEN_BROWSER", QFile::encodeName(idle));
        const qint64 pid = rig.launch(rig.browser, rig.server.launchUrl());

        const QByteArray seen = OtherUser::runPython(QString::fromUtf8(LaunchThief), {QString::number(pid)});
        QVERIFY2(seen.contains("command line read"), seen.constData());
        QVERIFY2(seen.contains("launch page refused"), seen.constData());
        QVERIFY2(!seen.contains("address http"), seen.constData());
        QVERIFY2(!seen.contains("token-1"), seen.constData());
        QVERIFY2(!seen.contains("page at /"), seen.constData());
        QVERIFY2(!seen.contains(rig.server.pathToken().toLatin1()), seen.constData());
        // The launch page is there for the browser, private to the app's user.
        const QString launchPage = rig.browser.profileFolder() + QLatin1Char('/') + LaunchPage::fileName();
        QCOMPARE(QFileInfo(launchPage).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        Rig::close(rig.browser);
        QVERIFY(!QFileInfo::exists(launchPage));
    }

    void aPageThatCannotConnectReportsIt()
    {
        Rig rig;
        rig.script.setConnectResult(false);
        QSignalSpy errors(&rig.server, &PlayerPageServer::playerError);
        rig.launch(rig.browser, rig.server.launchUrl());
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() == 1, BrowserWaitMs);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Something went wrong playing this song. Try again."));
        QVERIFY(rig.logText().contains(QStringLiteral("page /sdk-error: Spotify player could not connect.")));
    }

    void aLockedProfileLeadsToAnotherFolderThatTheNextStartPrunes()
    {
        Rig rig;
        const QUrl blank(QStringLiteral("about:blank"));
        const qint64 first = rig.launch(rig.browser, blank);
        const QString player = rig.profiles + QStringLiteral("/player");
        QTRY_VERIFY_WITH_TIMEOUT(BrowserProfiles::isProfileInUse(player), BrowserWaitMs);

        HiddenPlayerBrowser second(rig.settings, rig.profiles, rig.log);
        rig.launch(second, blank);
        const QString other = second.profileFolder();
        const QRegularExpression pattern(QStringLiteral("^player-%1-[a-zA-Z0-9]{6}$").arg(QCoreApplication::applicationPid()));
        QVERIFY2(pattern.match(QFileInfo(other).fileName()).hasMatch(), qPrintable(other));
        QTRY_VERIFY_WITH_TIMEOUT(BrowserProfiles::isProfileInUse(other), BrowserWaitMs);
        Rig::close(second);
        Rig::close(rig.browser);
        QVERIFY(BrowserProcess::liveGroupMembers(first).isEmpty());

        HiddenPlayerBrowser third(rig.settings, rig.profiles, rig.log);
        rig.launch(third, blank);
        QCOMPARE(third.profileFolder(), player);
        QVERIFY(!QFileInfo::exists(other));
        Rig::close(third);
    }

    void theAppKilledLeavesNoBrowser()
    {
        QTemporaryDir profiles;
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ParentVariable), profiles.path());
        environment.insert(QStringLiteral("TALLOWEN_BROWSER"), QLatin1String(Chromium));
        app.setProcessEnvironment(environment);
        app.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(app.canReadLine(), BrowserWaitMs);
        const qint64 pid = app.readLine().trimmed().toLongLong();
        QVERIFY(pid > 0);
        // The browser with its helpers.
        QTRY_VERIFY_WITH_TIMEOUT(BrowserProcess::liveGroupMembers(pid).size() >= 2, BrowserWaitMs);
        ::kill(pid_t(app.processId()), SIGKILL);
        QVERIFY(app.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(BrowserProcess::liveGroupMembers(pid).isEmpty(), BrowserWaitMs);
    }

    void noBrowserInstalled()
    {
        TempAppData appData;
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        qunsetenv("TALLOWEN_BROWSER");
        PlayerLog log(appData.path(QStringLiteral("player.log")));
        HiddenPlayerBrowser browser(WebPlayerSettings(), appData.path(QStringLiteral("profiles")), log);
        const auto probe = startProbe(browser.launchBrowser(QUrl(QStringLiteral("about:blank"))));
        qputenv("PATH", path);
        QVERIFY(probe->done);
        QCOMPARE(probe->errorAs<SpotifyPlaybackError>()->message(), QStringLiteral("Install Google Chrome or Chromium to play this song."));
        QVERIFY(!browser.isBrowserRunning());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ParentVariable))
        return runAsParent(argc, argv);
    QCoreApplication app(argc, argv);
    HiddenWebPlayerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "hidden_web_player_test.moc"
