#include "support/manual_clock.h"
#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/player_page_server.h"
#include "spotify/webplayer/spotify_playback_error.h"
#include "support/other_user.h"
#include "support/raw_http_get.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/parse.hpp>

#include <memory>
#include <optional>

namespace {

using Answer = RawHttpAnswer;

Answer fetch(quint16 port, const QByteArray &target, const QByteArray &host = QByteArray())
{
    return rawHttpGet(port, target, host);
}

struct Rig {
    TempAppData appData;
    ManualClock clock;
    PlayerLog log{appData.path(QStringLiteral("player.log")), clock};
    std::optional<QString> token = QStringLiteral("access-1");
    int expired = 0;
    PlayerPageServer server{WebPlayerSettings(), log, clock,
                            [this]() -> QCoro::Task<std::optional<QString>> { co_return token; },
                            [this] { ++expired; }};

    Rig() { QVERIFY(server.startPageServer()); }

    QByteArray path(const QByteArray &subPath) const { return '/' + server.pathToken().toLatin1() + subPath; }
    Answer get(const QByteArray &subPath) { return fetch(server.pageUrl().port(), path(subPath)); }
    QString logText() const
    {
        QFile file(log.path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

QCoro::Task<QString> awaitReady(PlayerPageServer::ReadyWait wait)
{
    co_return co_await wait->wait();
}

boost::json::object jsonOf(const QByteArray &body)
{
    return boost::json::parse(body.toStdString()).as_object();
}

} // namespace

class PlayerPageServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersEverySubPath_data()
    {
        QTest::addColumn<QByteArray>("target"); // "@" stands for "/" + path token
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("logged"); // expected log line, empty for none

        QTest::newRow("page") << QByteArray("@/player") << 200 << QByteArray("text/html; charset=utf-8") << "page /player";
        QTest::newRow("volume") << QByteArray("@/volume") << 200 << QByteArray("application/json") << QString();
        QTest::newRow("ready") << QByteArray("@/ready?device_id=abcdef123") << 204 << QByteArray() << "page /ready";
        QTest::newRow("not ready") << QByteArray("@/not-ready") << 204 << QByteArray() << "page /not-ready";
        QTest::newRow("state") << QByteArray("@/state?message=playing%20x") << 204 << QByteArray() << "page /state: playing x";
        QTest::newRow("log") << QByteArray("@/log?message=audio%20unlocked") << 204 << QByteArray() << "page /log: audio unlocked";
        QTest::newRow("progress") << QByteArray("@/progress?position_ms=1&duration_ms=2&paused=0&loading=0") << 204 << QByteArray() << "report: playing at 1 of 2 ms";
        QTest::newRow("sdk error") << QByteArray("@/sdk-error?message=playback_error%3A%20x") << 204 << QByteArray() << "page /sdk-error: playback_error: x";
        QTest::newRow("unknown sub-path") << QByteArray("@/other") << 404 << QByteArray("text/plain; charset=utf-8") << "page /other";
        QTest::newRow("sub-path compared exactly") << QByteArray("@/player/") << 404 << QByteArray("text/plain; charset=utf-8") << "page /player/";
        QTest::newRow("no token") << QByteArray("/player") << 404 << QByteArray("text/plain; charset=utf-8") << QString();
        QTest::newRow("wrong token") << QByteArray("/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/player") << 404 << QByteArray("text/plain; charset=utf-8") << QString();
        QTest::newRow("token cut short") << QByteArray("#/player") << 404 << QByteArray("text/plain; charset=utf-8") << QString();
    }

    void answersEverySubPath()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, logged);
        Rig rig;
        const QByteArray token = rig.server.pathToken().toLatin1();
        QCOMPARE(token.size(), 32);
        target.replace("@", "/" + token).replace("#", "/" + token.left(31));
        const Answer answer = fetch(rig.server.pageUrl().port(), target);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.headers.value("content-type"), contentType);
        QCOMPARE(answer.headers.value("cache-control"), QByteArray("no-store"));
        for (const QByteArray &name : answer.headers.keys())
            QVERIFY2(!name.startsWith("access-control-"), name.constData());
        const QString log = rig.logText();
        if (logged.isEmpty())
            QCOMPARE(log, QString());
        else
            QVERIFY2(log.contains(QStringLiteral("  ") + logged + QLatin1Char('\n')), qPrintable(log));
        QVERIFY(!log.contains(rig.server.pathToken()));
        QVERIFY(!log.contains(QStringLiteral("page /volume")));
        QVERIFY(!log.contains(QStringLiteral("page /progress")));
    }

    void servesThePageWithTheScriptAddress()
    {
        Rig rig;
        const QString loadedUnder = rig.server.pathToken();
        const Answer answer = rig.get("/player");
        QVERIFY(answer.body.startsWith("<!DOCTYPE html>"));
        QVERIFY(answer.body.contains("<title>Tallowen Player</title>"));
        QVERIFY(answer.body.contains("<script async src=\"https://sdk.scdn.co/spotify-player.js\"></script>"));
        QVERIFY(answer.body.contains("Audio is playing from your Tallowen app"));
        // The page goes on under a token only it was told; the one it was loaded under is spent.
        QVERIFY(rig.server.pathToken() != loadedUnder);
        QCOMPARE(rig.server.pathToken().size(), 32);
        QVERIFY(answer.body.contains("var base = '/" + rig.server.pathToken().toLatin1() + "';"));
        QVERIFY(!answer.body.contains(loadedUnder.toLatin1()));
    }

    // Whoever learned the token the page was loaded under (it passed through the launch redirect)
    // can do nothing with it once the page has loaded.
    void theTokenThePageWasLoadedUnderIsSpent()
    {
        Rig rig;
        const quint16 port = rig.server.pageUrl().port();
        const QByteArray spent = '/' + rig.server.pathToken().toLatin1();
        QCOMPARE(rig.get("/player").status, 200);
        for (const QByteArray &sub : {QByteArray("/token"), QByteArray("/player"), QByteArray("/volume")})
            QCOMPARE(fetch(port, spent + sub).status, 404);
        QCOMPARE(rig.get("/token").status, 200);
    }

    void refusesOtherHosts_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::newRow("no port") << QByteArray("127.0.0.1");
        QTest::newRow("localhost") << QByteArray("localhost:@");
        QTest::newRow("rebound name") << QByteArray("evil.example:@");
        QTest::newRow("other port") << QByteArray("127.0.0.1:1");
    }

    void refusesOtherHosts()
    {
        QFETCH(QByteArray, host);
        Rig rig;
        const quint16 port = rig.server.pageUrl().port();
        host.replace("@", QByteArray::number(port));
        const Answer answer = fetch(port, rig.path("/token"), host);
        QCOMPARE(answer.status, 403);
        QVERIFY(!answer.body.contains("access-1"));
    }

    void handsOutTheAccountToken()
    {
        Rig rig;
        Answer answer = rig.get("/token");
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(jsonOf(answer.body).at("access_token").as_string(), "access-1");

        rig.token.reset();
        answer = rig.get("/token");
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.body, QByteArray("{\"error\":\"authorization_required\"}"));
        QVERIFY(!rig.logText().contains(QStringLiteral("access-1")));
    }

    // A process of another user who learned the path token (or the launch path) gets neither the
    // page nor an access token: only the app's own user is answered.
    void anotherUserIsNotAnswered()
    {
        if (!OtherUser::available())
            QSKIP("acting as another user needs root, setpriv and python3");
        Rig rig;
        const quint16 port = rig.server.pageUrl().port();
        const QUrl launch = rig.server.launchUrl();
        for (const QByteArray &target : {rig.path("/token"), rig.path("/player"), launch.path().toLatin1()}) {
            const Answer answer = OtherUser::httpGet(port, target);
            QCOMPARE(answer.status, 403);
            QVERIFY(!answer.body.contains("access-1"));
            QVERIFY(!answer.headers.contains("location"));
        }
        // The app's own user still is.
        QCOMPARE(fetch(port, launch.path().toLatin1()).status, 302);
        QCOMPARE(jsonOf(rig.get("/token").body).at("access_token").as_string(), "access-1");
    }

    void launchPathRedirectsOnce()
    {
        Rig rig;
        const QUrl launch = rig.server.launchUrl();
        QVERIFY(!launch.toString().contains(rig.server.pathToken()));
        const quint16 port = rig.server.pageUrl().port();
        Answer answer = fetch(port, launch.path().toLatin1());
        QCOMPARE(answer.status, 302);
        QCOMPARE(answer.headers.value("location"), rig.path("/player"));
        QCOMPARE(fetch(port, launch.path().toLatin1()).status, 404);

        // A new start replaces the last launch path.
        const QUrl first = rig.server.launchUrl();
        const QUrl second = rig.server.launchUrl();
        QCOMPARE(fetch(port, first.path().toLatin1()).status, 404);
        QCOMPARE(fetch(port, second.path().toLatin1()).status, 302);
    }

    void volumeAndCommands()
    {
        Rig rig;
        boost::json::object body = jsonOf(rig.get("/volume").body);
        QCOMPARE(body.at("volume").as_double(), 0.8);
        QCOMPARE(body.at("cmd").as_string(), "");
        QCOMPARE(body.at("cmd_seq").as_int64(), 0);

        rig.server.setVolume(0.25);
        rig.server.sendPageCommand(QStringLiteral("pause"));
        rig.server.sendPageCommand(QStringLiteral("play"));
        body = jsonOf(rig.get("/volume").body);
        QCOMPARE(body.at("volume").as_double(), 0.25);
        QCOMPARE(body.at("cmd").as_string(), "play");
        QCOMPARE(body.at("cmd_seq").as_int64(), 2);
    }

    void readyAndNotReady()
    {
        Rig rig;
        const PlayerPageServer::ReadyWait wait = rig.server.beginReadyWait();
        const auto probe = startProbe(awaitReady(wait));
        rig.get("/ready"); // an empty id changes nothing
        QVERIFY(!probe->done);
        rig.get("/sdk-error?message=playback_error%3A%20x");
        QVERIFY(rig.server.lastSdkError());

        rig.get("/ready?device_id=0123456789abcdef");
        QVERIFY(probe->done);
        QCOMPARE(probe->value, QStringLiteral("0123456789abcdef"));
        QCOMPARE(rig.server.deviceId(), QStringLiteral("0123456789abcdef"));
        QVERIFY(!rig.server.lastSdkError());
        QVERIFY(rig.logText().contains(QStringLiteral("  ready as device 012345\u2026\n")));

        rig.get("/not-ready");
        QVERIFY(!rig.server.deviceId());
    }

    void pausedStates()
    {
        Rig rig;
        rig.get("/state?message=playing%20spotify%3Atrack%3Ax");
        QVERIFY(!rig.server.pausedReported());
        rig.get("/state?message=paused%20spotify%3Atrack%3Ax");
        QVERIFY(rig.server.pausedReported());
        rig.server.clearPausedReported();
        rig.get("/progress?position_ms=5&duration_ms=10&paused=1&loading=0");
        QVERIFY(rig.server.pausedReported());
    }

    void progressMovesTheEstimate()
    {
        Rig rig;
        const qint64 start = rig.clock.nowMs();
        QCOMPARE(rig.server.estimate().paused, true);
        QCOMPARE(rig.server.estimate().anchorTimeMs, start);

        // Duration 0: only a sign of life.
        rig.clock.advance(100);
        rig.get("/progress?position_ms=4000&duration_ms=0&paused=0&loading=0");
        QCOMPARE(rig.server.lastProgressReportMs(), start + 100);
        QCOMPARE(rig.server.estimate().anchorPositionMs, 0);
        QCOMPARE(rig.server.estimate().anchorTimeMs, start);
        QVERIFY(rig.server.firstReportLogged());

        rig.clock.advance(100);
        rig.get("/progress?position_ms=4000&duration_ms=200000&paused=0&loading=0");
        QCOMPARE(rig.server.estimate().anchorPositionMs, 4000);
        QCOMPARE(rig.server.estimate().durationMs, 200000);
        QCOMPARE(rig.server.estimate().paused, false);
        QCOMPARE(rig.server.estimate().anchorTimeMs, start + 200);

        // A bad position keeps the anchor, the rest still moves.
        rig.clock.advance(100);
        rig.get("/progress?position_ms=soon&duration_ms=210000&paused=0&loading=0");
        QCOMPARE(rig.server.estimate().anchorPositionMs, 4000);
        QCOMPARE(rig.server.estimate().durationMs, 210000);
        QCOMPARE(rig.server.estimate().anchorTimeMs, start + 300);

        // After a seek, reports within 1.2 s do not move it.
        rig.server.setIgnoreProgressUntilMs(rig.clock.nowMs() + 1200);
        rig.clock.advance(1199);
        rig.get("/progress?position_ms=100&duration_ms=210000&paused=0&loading=0");
        QCOMPARE(rig.server.estimate().anchorPositionMs, 4000);
        QCOMPARE(rig.server.lastProgressReportMs(), rig.clock.nowMs());
        rig.clock.advance(1);
        rig.get("/progress?position_ms=100&duration_ms=210000&paused=0&loading=0");
        QCOMPARE(rig.server.estimate().anchorPositionMs, 100);

        // One line when reports start and one whenever the reported state differs from the estimate's.
        rig.get("/progress?position_ms=200&duration_ms=210000&paused=1&loading=0");
        rig.get("/progress?position_ms=200&duration_ms=210000&paused=1&loading=0");
        const QString log = rig.logText();
        QCOMPARE(log.count(QStringLiteral("report: ")), 3);
        QVERIFY(log.contains(QStringLiteral("  report: playing at 4000 of 0 ms\n")));
        QVERIFY(log.contains(QStringLiteral("  report: playing at 4000 of 200000 ms\n")));
        QVERIFY(log.contains(QStringLiteral("  report: paused at 200 of 210000 ms\n")));
    }

    void loadingSpells()
    {
        Rig rig;
        const qint64 start = rig.clock.nowMs();
        rig.get("/progress?position_ms=0&duration_ms=1000&paused=0&loading=1");
        rig.clock.advance(500);
        rig.get("/progress?position_ms=0&duration_ms=1000&paused=0&loading=1");
        QCOMPARE(rig.server.loadingSinceMs(), start); // the first instant of the spell
        rig.get("/progress?position_ms=0&duration_ms=1000&paused=1&loading=1");
        QVERIFY(!rig.server.loadingSinceMs());
        rig.get("/progress?position_ms=0&duration_ms=1000&paused=0&loading=1");
        QCOMPARE(rig.server.loadingSinceMs(), start + 500);
        rig.get("/progress?position_ms=0&duration_ms=1000&paused=0&loading=0");
        QVERIFY(!rig.server.loadingSinceMs());
    }

    void errorsBeforeReadinessFailTheWait_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("authentication") << QByteArray("authentication_error%3A%20Invalid%20token") << "Please reconnect your account in Settings.";
        QTest::newRow("account") << QByteArray("account_error%3A%20no") << "Playing this song needs Spotify Premium.";
        QTest::newRow("initialization") << QByteArray("initialization_error%3A%20EME%20missing") << "This computer can\u2019t play this song.";
    }

    void errorsBeforeReadinessFailTheWait()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, text);
        Rig rig;
        QSignalSpy errors(&rig.server, &PlayerPageServer::playerError);
        QSignalSpy closes(&rig.server, &PlayerPageServer::browserCloseNeeded);
        const auto probe = startProbe(awaitReady(rig.server.beginReadyWait()));
        rig.get("/sdk-error?message=" + message);
        QVERIFY(probe->done);
        QCOMPARE(probe->errorAs<SpotifyPlaybackError>()->message(), text);
        QVERIFY(!rig.server.readyWait());
        QCOMPARE(closes.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), text);
        QCOMPARE(rig.server.lastSdkError(), text);
        QCOMPARE(rig.expired, 0);
    }

    void authenticationErrorAfterReadinessOnlyExpiresTheToken()
    {
        Rig rig;
        QSignalSpy errors(&rig.server, &PlayerPageServer::playerError);
        QSignalSpy closes(&rig.server, &PlayerPageServer::browserCloseNeeded);
        rig.server.beginReadyWait();
        rig.get("/ready?device_id=abcdefgh");
        rig.get("/sdk-error?message=authentication_error%3A%20expired");
        QCOMPARE(rig.expired, 1);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(closes.count(), 0);
        QVERIFY(!rig.server.lastSdkError());
    }

    void couldNotConnectKeepsAnEarlierError()
    {
        Rig rig;
        QSignalSpy errors(&rig.server, &PlayerPageServer::playerError);
        rig.get("/sdk-error?message=Spotify%20player%20could%20not%20connect.");
        QCOMPARE(rig.server.lastSdkError(), QStringLiteral("Something went wrong playing this song. Try again."));
        rig.get("/sdk-error?message=autoplay_failed%3A%20blocked");
        QCOMPARE(rig.server.lastSdkError(), QStringLiteral("Sound was blocked. Try again."));
        rig.get("/sdk-error?message=Spotify%20player%20could%20not%20connect.");
        QCOMPARE(rig.server.lastSdkError(), QStringLiteral("Sound was blocked. Try again."));
        QCOMPARE(errors.count(), 2);
        // Without a wait, or with one already done, nothing is failed or closed.
        QVERIFY(!rig.server.readyWait());
    }

    void pageTextReachesTheLogAsOneShortLine()
    {
        Rig rig;
        const QByteArray longText(2000, 'x');
        rig.get("/log?message=first%0D%0AFAKE%20LINE%0Asecond");
        rig.get("/log?message=" + longText);
        const QStringList lines = rig.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral("page /log: first FAKE LINE second")));
        QVERIFY(lines[1].size() < 540);
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
    }

    void shutdownClosesAndTheNextStartBindsAgain()
    {
        Rig rig;
        const QString token = rig.server.pathToken();
        rig.server.shutdown();
        QVERIFY(!rig.server.isListening());
        QVERIFY(rig.server.pageUrl().isEmpty());
        QVERIFY(rig.server.startPageServer());
        QCOMPARE(rig.server.pathToken(), token);
        QCOMPARE(rig.get("/volume").status, 200);
    }
};

QTEST_GUILESS_MAIN(PlayerPageServerTest)
#include "player_page_server_test.moc"
