/*
 * Drives the Spotify request layer against local fakes and checks the result type, the wording
 * shown to the user, the retries and the exact requests sent. A test links an account on a rig,
 * queues failures on the fake API, starts a read or write as a probed coroutine, and reduces the
 * result to one text with outcome(). Two kinds of time are in play: sockets and event loops run in
 * real time, while Retry-After waits and request time-outs sit on the rig's clock and pass only
 * when a test advances it. Linking also starts a profile fetch, so tests that count requests,
 * timers or token refreshes must wait for it or include it. The last two tests cover the granted
 * scopes and the dialog that asks for more.
 */
#include "core/net/http_error.h"
#include "spotify/api/ensure_spotify_permission.h"
#include "spotify/api/spotify_api_error.h"
#include "spotify/api/spotify_bad_request_error.h"
#include "spotify/api/spotify_gone_error.h"
#include "spotify/api/spotify_limit_error.h"
#include "spotify/api/spotify_permission_error.h"
#include "spotify/api/spotify_permission_prompt.h"
#include "spotify/api/spotify_private_playlist_error.h"
#include "spotify/api/spotify_web_api.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fakes/spotify/linked_spotify_rig.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QTcpServer>
#include <QTest>

#include <boost/json/parse.hpp>

#include <functional>

namespace {

// These sentences are compared in full, down to the typographic apostrophe U+2019, so a change of
// wording in the request layer has to be made here too.
const QString NotConnected = QStringLiteral("Your account isn\u2019t connected.");
const QString LoadFailed = QStringLiteral("Couldn\u2019t load this. Try again.");
const QString SaveFailed = QStringLiteral("Couldn\u2019t save that. Try again.");
const QString Gone = QStringLiteral("This isn\u2019t available anymore.");

// What a request ended with, as one comparable text: the error's kind and sentence, or "ok".
template<typename T>
QString outcome(const TaskProbe<T> &probe)
{
    // Tested first because an unfinished probe has no error yet either and would otherwise read as
    // "ok".
    if (!probe.done)
        return QStringLiteral("(still running)");
    if (!probe.error)
        return QStringLiteral("ok");
    if (probe.template errorAs<SpotifyLimitError>())
        return QStringLiteral("limit");
    if (const auto e = probe.template errorAs<SpotifyPermissionError>())
        return QStringLiteral("permission: ") + e->message();
    if (const auto e = probe.template errorAs<SpotifyPrivatePlaylistError>())
        return QStringLiteral("private: ") + e->message();
    if (const auto e = probe.template errorAs<SpotifyBadRequestError>())
        return QStringLiteral("bad request: ") + e->message();
    if (const auto e = probe.template errorAs<SpotifyGoneError>())
        return QStringLiteral("gone: ") + e->message();
    // Comes after the specific kinds and adds no prefix, so the text tells them apart: a write's
    // 404 gives "gone: " plus the sentence, while a read's 404 gives the sentence alone.
    if (const auto e = probe.template errorAs<SpotifyApiError>())
        return e->message();
    return QStringLiteral("(other error)");
}

// The base class is built before webApi, so account and clock exist when webApi takes them, and
// webApi is destroyed before they are.
struct ApiRig : LinkedSpotifyRig {
    SpotifyWebApi webApi{*account, clock};

    explicit ApiRig(const QUrl &apiBase = QUrl()) : LinkedSpotifyRig(apiBase) {}

    // Spins the event loop for up to 5 seconds of real time and returns the probe even when the
    // request has not ended; outcome() then reports "(still running)". The rig's clock is not
    // moved here, so a request that must sit out a Retry-After wait or a time-out has to be
    // started with startProbe() and driven by the test itself.
    std::shared_ptr<TaskProbe<boost::json::object>> get(const QString &address)
    {
        auto probe = startProbe(webApi.getJson(address));
        if (!QTest::qWaitFor([&] { return probe->done; }, 5000))
            qWarning("The request did not end");
        return probe;
    }

    // Same waiting rule as get(). A finished probe holds two optionals: the outer one is set by
    // the task's end, the inner one only if the answer carried a JSON object.
    std::shared_ptr<TaskProbe<std::optional<boost::json::object>>> write(const QByteArray &method, const QString &path,
                                                                        std::optional<boost::json::value> body = std::nullopt,
                                                                        std::optional<QString> picture = std::nullopt)
    {
        auto probe = startProbe(webApi.sendWrite(method, path, std::move(body), false, std::move(picture)));
        if (!QTest::qWaitFor([&] { return probe->done; }, 5000))
            qWarning("The request did not end");
        return probe;
    }
};

// The user's side of the permission dialog.
class ScriptedPrompt : public SpotifyPermissionPrompt
{
public:
    // The closure lives in this member, and a coroutine lambda reads its captures through the
    // closure, so the prompt has to outlive the task and onShow must not be replaced while one
    // runs.
    std::function<QCoro::Task<void>()> onShow;
    int shown = 0;

    // With no onShow set the task ends at once and grants nothing, which plays a user who closes
    // the dialog. The count goes up before the wait, so it includes a dialog that is still open.
    QCoro::Task<void> showPermissionPrompt(bool, bool) override
    {
        ++shown;
        if (onShow)
            co_await onShow();
    }
};

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot without that
// ending runs once per row. Renaming one means renaming the other.
class SpotifyWebApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readStatuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // Cells must match their column's type. Qt Test stores a bare string literal as a QString,
        // so the bodies below are spelled out as QByteArray.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray plain("{\"error\":{\"status\":400,\"message\":\"Bad request\"}}");
        // Both 400 rows have "limit" in the address, so only the body can decide between them.
        // This one also spells it in capitals, so the search has to ignore case.
        QTest::newRow("400 naming the limit") << "/v1/me/tracks?limit=50" << 400
                                              << QByteArray("{\"error\":{\"message\":\"Invalid LIMIT\"}}") << "limit";
        QTest::newRow("400 otherwise") << "/v1/me/tracks?limit=50" << 400 << plain << LoadFailed;
        QTest::newRow("403 another user's playlist") << "/v1/playlists/abc/items?limit=50" << 403 << QByteArray("{}")
                                                     << "private: This playlist is private.";
        QTest::newRow("403 own listing") << "/v1/me/playlists?limit=50" << 403 << QByteArray("{}")
                                         << "This account doesn\u2019t have access yet.";
        // Ends in "Try again later.", so it is a different sentence from LoadFailed. The three 403
        // rows differ only in their path, which is what picks the message.
        QTest::newRow("403 artist") << "/v1/artists/xyz" << 403 << QByteArray("{}")
                                    << "Couldn\u2019t load this. Try again later.";
        QTest::newRow("404") << "/v1/albums/nothing" << 404 << QByteArray("{}") << Gone;
        // Reads treat only the 404 as gone; a 410 falls back to the general sentence. Writes
        // report both as gone, see writeStatuses_data().
        QTest::newRow("410") << "/v1/albums/nothing" << 410 << QByteArray("{}") << LoadFailed;
        QTest::newRow("500") << "/v1/me/tracks" << 500 << QByteArray("{}") << LoadFailed;
        // A success status is not enough for a read, because getJson() has to return an object and
        // there is no body to take it from.
        QTest::newRow("204 is no object") << "/v1/me/tracks" << 204 << QByteArray() << LoadFailed;
    }

    void readStatuses()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        ApiRig rig;
        QVERIFY(rig.link());
        // "/v1/" also covers the profile fetch at /v1/me that linking starts. A failure meant for
        // one request could be used up there and leave the tested read without its status.
        rig.api.failNext(QStringLiteral("/v1/"), FakeSpotifyWebApi::status(status, body), -1);
        QCOMPARE(outcome(*rig.get(path)), expected);
    }

    void writeStatuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");

        const QString all = LinkedSpotifyRig::allScopes();
        // One of the two playlist scopes is enough to edit playlists, but this grants neither
        // library edits nor cover uploads.
        const QString playlistsOnly = QStringLiteral("playlist-modify-private streaming");
        const QString allow = QStringLiteral("permission: Allow Tallowen to edit your playlists.");
        const QString cannot = QStringLiteral("This playlist can\u2019t be changed.");
        QTest::newRow("400") << "/v1/playlists/p1/items" << false << all << 400 << "bad request: " + SaveFailed;
        // The account already has what the write needs, so asking for permission again would not
        // help and the refusal is put down to the playlist.
        QTest::newRow("403 with the scope") << "/v1/playlists/p1/items" << false << all << 403 << cannot;
        QTest::newRow("403 without any edit scope") << "/v1/playlists/p1/items" << false << QStringLiteral("streaming") << 403 << allow;
        // Same path and status as the next row; only the granted scope differs. That turns the
        // answer from "allow" into "cannot".
        QTest::newRow("403 library write, playlists only") << "/v1/me/library?uris=x" << false << playlistsOnly << 403 << allow;
        QTest::newRow("403 library write, granted") << "/v1/me/library?uris=x" << false << all << 403 << cannot;
        // The picture flag matters here: the same scope on a plain playlist write, one row down,
        // counts as sufficient.
        QTest::newRow("403 cover, playlists only") << "/v1/playlists/p1/images" << true << playlistsOnly << 403 << allow;
        QTest::newRow("403 playlist write, playlists only") << "/v1/playlists/p1" << false << playlistsOnly << 403 << cannot;
        QTest::newRow("404") << "/v1/playlists/p1/items" << false << all << 404 << "gone: " + Gone;
        QTest::newRow("410") << "/v1/playlists/p1/items" << false << all << 410 << "gone: " + Gone;
        QTest::newRow("500") << "/v1/playlists/p1/items" << false << all << 500 << SaveFailed;
        // The redirect ends the write as an ordinary failure instead of being sent on to another
        // address.
        QTest::newRow("302 is not followed") << "/v1/playlists/p1/items" << false << all << 302 << SaveFailed;
    }

    void writeStatuses()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QFETCH(QString, scope);
        QFETCH(int, status);
        QFETCH(QString, expected);
        ApiRig rig;
        QVERIFY(rig.link(scope));
        rig.api.failNext(QStringLiteral("/v1/"), FakeSpotifyWebApi::status(status), -1);
        // A picture and a JSON body are alternatives: the picture case passes no JSON at all.
        const auto probe = picture ? rig.write("PUT", path, std::nullopt, QStringLiteral("/9j/4AAQ"))
                                   : rig.write("PUT", path, boost::json::parse("{\"name\":\"x\"}"));
        QCOMPARE(outcome(*probe), expected);
    }

    void noLinkIsNotConnected()
    {
        ApiRig rig;
        QCOMPARE(outcome(*rig.get(QStringLiteral("/v1/me/tracks"))), NotConnected);
        QCOMPARE(outcome(*rig.write("DELETE", QStringLiteral("/v1/me/library"))), NotConnected);
        // Zero requests shows that both calls fail before anything is sent. Without a link there
        // is no profile fetch to count either.
        QCOMPARE(rig.api.requestCount(), 0);
    }

    void retryAfterHeader_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("waitMs");
        // The rows fix three rules: a value that cannot be read as a number waits 2000 ms, a
        // number becomes milliseconds, and the result is kept within 1000 to 10000. So " 3 " gives
        // 3000, "-4" is raised to 1000 and "120", which would be 120000, is cut to 10000.
        QTest::newRow("absent") << QByteArray() << qint64(2000);
        QTest::newRow("not a number") << QByteArray("soon") << qint64(2000);
        QTest::newRow("a date") << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT") << qint64(2000);
        QTest::newRow("0") << QByteArray("0") << qint64(1000);
        QTest::newRow("negative") << QByteArray("-4") << qint64(1000);
        QTest::newRow("3") << QByteArray(" 3 ") << qint64(3000);
        QTest::newRow("10") << QByteArray("10") << qint64(10000);
        QTest::newRow("120") << QByteArray("120") << qint64(10000);
        // Too large for a 64-bit integer, yet still a number: it must land on the upper bound and
        // not on the 2000 ms used for unreadable text.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999999") << qint64(10000);
    }

    void retryAfterHeader()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, waitMs);
        QCOMPARE(SpotifyWebApi::retryAfterMs(header), waitMs);
    }

    void tooManyRequestsWaitsOnTheClockThenRetriesOnce_data()
    {
        QTest::addColumn<bool>("write");
        // An empty optional sends no Retry-After header at all, unlike a header with an empty
        // value.
        QTest::addColumn<std::optional<QByteArray>>("retryAfter");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("read, 120 s asked") << false << std::optional<QByteArray>("120") << qint64(10000);
        QTest::newRow("read, none given") << false << std::optional<QByteArray>() << qint64(2000);
        QTest::newRow("write, 0 s asked") << true << std::optional<QByteArray>("0") << qint64(1000);
    }

    void tooManyRequestsWaitsOnTheClockThenRetriesOnce()
    {
        QFETCH(bool, write);
        QFETCH(std::optional<QByteArray>, retryAfter);
        QFETCH(qint64, waitMs);
        ApiRig rig;
        QVERIFY(rig.link());
        // The profile fetch puts timers on the same clock. It has to be over before the checks
        // below can expect exactly one pending timer.
        QTRY_VERIFY(rig.account->profile().has_value());
        rig.api.setSavedTrackCount(3);
        rig.api.failNext(QStringLiteral("/v1/me/"), FakeSpotifyWebApi::tooManyRequests(retryAfter));
        const QString path = write ? QStringLiteral("/v1/me/library?uris=spotify:track:a") : QStringLiteral("/v1/me/tracks?limit=50");
        const QString listed = write ? QStringLiteral("/v1/me/library") : QStringLiteral("/v1/me/tracks");

        std::shared_ptr<TaskProbe<int>> probe;
        if (write) {
            // The lambda captures nothing on purpose: its closure is a temporary that is gone once
            // startProbe() returns, while the coroutine goes on. Parameters are kept in the
            // coroutine's frame, so target is a copy there and only api must outlive the task.
            // Returning int gives reads and writes the same probe type.
            probe = startProbe([](SpotifyWebApi &api, QString target) -> QCoro::Task<int> {
                co_await api.sendWrite("PUT", target);
                co_return 0;
            }(rig.webApi, path));
        } else {
            probe = startProbe([](SpotifyWebApi &api, QString target) -> QCoro::Task<int> {
                const boost::json::object page = co_await api.getJson(target);
                co_return int(page.at("items").as_array().size());
            }(rig.webApi, path));
        }
        // Once the answer is in, the wait is the only timer left.
        QTRY_COMPARE(rig.api.requestCount(listed), 1);
        // Polled, since the request's own time-out timers may still be set when the fake has
        // already counted the request.
        QTRY_COMPARE(rig.clock.nextDueMs() - rig.clock.nowMs(), waitMs);
        QCOMPARE(rig.clock.pendingTimers(), 1);
        // Stops one millisecond short, for example at 9999 of 10000, to show that the wait is
        // neither shorter nor rounded down.
        rig.clock.advance(waitMs - 1);
        // The wait is still set, due in a millisecond; no second request has started.
        QCOMPARE(rig.clock.pendingTimers(), 1);
        QCOMPARE(rig.clock.nextDueMs() - rig.clock.nowMs(), 1);
        // Lets anything already queued run, so a retry started too early would show up in the
        // count below.
        runQueuedWork();
        QCOMPARE(rig.api.requestCount(listed), 1);
        QVERIFY(!probe->done);
        rig.clock.advance(1);
        QTRY_VERIFY(probe->done);
        QCOMPARE(outcome(*probe), QStringLiteral("ok"));
        QCOMPARE(rig.api.requestCount(listed), 2);
        // The three items come from setSavedTrackCount(3), so the value returned is the second
        // answer's page and not something left from the 429.
        if (!write)
            QCOMPARE(*probe->value, 3);
    }

    void theOneRetryIsShared_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        // A refresh is expected only if the 401 comes first. After a 429 the single retry is
        // already spent, so a following 401 ends the request without a new token.
        QTest::addColumn<int>("refreshes");
        QTest::newRow("401 twice") << QList<int>{401, 401} << 1;
        QTest::newRow("429 twice") << QList<int>{429, 429} << 0;
        QTest::newRow("401 then 429") << QList<int>{401, 429} << 1;
        QTest::newRow("429 then 401") << QList<int>{429, 401} << 0;
    }

    void theOneRetryIsShared()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, refreshes);
        // Reads and writes each get a fresh rig, because the request and refresh counts below
        // start from zero.
        for (const bool write : {false, true}) {
            ApiRig rig;
            QVERIFY(rig.link());
            QTRY_VERIFY(rig.account->profile().has_value());
            for (int status : statuses) {
                // The queued answers are used in order, one per try. "1" asks for a wait of
                // exactly 1000 ms, the value the loop below looks for.
                rig.api.failNext(QStringLiteral("/v1/me/"), status == 429 ? FakeSpotifyWebApi::tooManyRequests(QByteArray("1"))
                                                                          : FakeSpotifyWebApi::unauthorized());
            }
            std::shared_ptr<TaskProbe<int>> probe = startProbe([](SpotifyWebApi &api, bool writing) -> QCoro::Task<int> {
                if (writing)
                    co_await api.sendWrite("DELETE", QStringLiteral("/v1/me/library?uris=x"));
                else
                    co_await api.getJson(QStringLiteral("/v1/me/tracks"));
                co_return 0;
            }(rig.webApi, write));
            // Moves the clock only over a Retry-After wait, never over a request's time-outs.
            for (int i = 0; i < 1000 && !probe->done; ++i) {
                QTest::qWait(5);
                if (rig.clock.pendingTimers() == 1 && rig.clock.nextDueMs() - rig.clock.nowMs() == 1000)
                    rig.clock.advance(1000);
            }
            QVERIFY(probe->done);
            // The second failure ends in the general sentence, whether it was a 401 or a 429.
            QCOMPARE(outcome(*probe), write ? SaveFailed : LoadFailed);
            QCOMPARE(rig.api.requestCount(), 2 + 1); // the two tries and the profile fetch
            QCOMPARE(rig.accounts.refreshes(), refreshes);
        }
    }

    void expiredTokenIsRefreshedAndSentAgain()
    {
        ApiRig rig;
        QVERIFY(rig.link());
        rig.api.setSavedTrackCount(2);
        // If the token were revoked while the profile fetch was still under way, that fetch could
        // meet a 401 of its own and disturb the refresh count.
        QTRY_VERIFY(rig.account->profile().has_value());
        // The service stops taking the token early; the next one must be a refreshed token.
        rig.accounts.revokeAccessTokens();
        const auto probe = rig.get(QStringLiteral("/v1/me/tracks?limit=50"));
        QCOMPARE(outcome(*probe), QStringLiteral("ok"));
        QCOMPARE(rig.accounts.refreshes(), 1);
        const QList<FakeSpotifyWebApi::Request> tries = rig.api.requestsTo(QStringLiteral("/v1/me/tracks"));
        QCOMPARE(tries.size(), 2);
        // Two tries alone would also fit a plain resend. The headers must differ, and the second
        // must carry the newest token issued.
        QVERIFY(tries.at(0).header("authorization") != tries.at(1).header("authorization"));
        QCOMPARE(tries.at(1).header("authorization"), "Bearer " + rig.accounts.lastAccessToken().toUtf8());
    }

    // Paging addresses arrive as full URLs in the service's answers. resolve() takes path and
    // query from them and leaves scheme, host and port to the rig's base, so the bearer token goes
    // to no other host.
    void addressesKeepOnlyTheirPathAndQuery_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("path and query") << "/v1/me/tracks?limit=50" << "/v1/me/tracks" << "limit=50";
        QTest::newRow("paging address of the API") << "https://api.spotify.com/v1/me/tracks?offset=50&limit=50"
                                                   << "/v1/me/tracks" << "offset=50&limit=50";
        QTest::newRow("paging address of another host") << "https://collector.example.net:8443/v1/me/tracks?offset=100"
                                                        << "/v1/me/tracks" << "offset=100";
        // By URL rules a leading "//" starts a host name, so that part is dropped as a host and
        // only the path after it remains.
        QTest::newRow("authority trick") << "//collector.example.net/v1/me" << "/v1/me" << "";
        QTest::newRow("user-info trick") << "@collector.example.net/v1/me" << "/@collector.example.net/v1/me" << "";
        // Decoding %2F would split the id into two path segments and address something else.
        QTest::newRow("encoded id kept") << "/v1/playlists/a%2Fb%20c/items" << "/v1/playlists/a%2Fb%20c/items" << "";
    }

    void addressesKeepOnlyTheirPathAndQuery()
    {
        QFETCH(QString, address);
        QFETCH(QString, path);
        QFETCH(QString, query);
        ApiRig rig;
        const QUrl url = rig.webApi.resolve(address);
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.port(), int(rig.api.baseUrl().port()));
        // FullyEncoded is needed for the comparison, as a decoded path would show "a/b c" and hide
        // whether the escapes survived.
        QCOMPARE(url.path(QUrl::FullyEncoded), path);
        QCOMPARE(url.query(QUrl::FullyEncoded), query);
    }

    void socketErrorAndTimeouts()
    {
        {
            // Port 0 lets the system pick a free port. Once the listener is closed nothing answers
            // there, so connecting fails right away and no clock has to move.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            // The port has to be read before close(), after which serverPort() returns 0.
            const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
            closed.close();
            ApiRig rig(base);
            // Linking succeeds although the API base is dead, because the sign-in goes through the
            // rig's separate accounts fake.
            QVERIFY(rig.link());
            QCOMPARE(outcome(*rig.get(QStringLiteral("/v1/me/tracks"))), QStringLiteral("No internet connection. Try again."));
            QCOMPARE(outcome(*rig.write("PUT", QStringLiteral("/v1/me/library"))), QStringLiteral("No internet connection. Try again."));
        }
        for (const StallServer::Mode mode : {StallServer::Mode::NeverAnswer, StallServer::Mode::CutBody}) {
            StallServer stall(mode);
            QUrl base = stall.url();
            // Drops the stall server's own path so that this base has the same form as the one
            // above.
            base.setPath(QString());
            ApiRig rig(base);
            QVERIFY(rig.link());
            // Not started through get(), which would block in real time while the clock has to be
            // moved with the request still open.
            auto probe = startProbe(rig.webApi.getJson(QStringLiteral("/v1/me/tracks")));
            QTRY_VERIFY(stall.connectionCount() >= 2); // the profile fetch and this request
            // Both requests have gone out and wait for their answers (the connect time-out is shorter).
            QTRY_COMPARE(rig.clock.nextDueMs() - rig.clock.nowMs(), SpotifyWebApi::ResponseTimeoutMs);
            rig.clock.advance(SpotifyWebApi::ResponseTimeoutMs - 1);
            runQueuedWork();
            QVERIFY(!probe->done);
            // Together the two steps exceed the response limit, and this step alone exceeds a body
            // limit that is already running. One sequence therefore serves both modes.
            rig.clock.advance(SpotifyWebApi::BodyTimeoutMs + 1);
            QTRY_VERIFY(probe->done);
            QCOMPARE(outcome(*probe), QStringLiteral("This is taking too long. Try again."));
        }
    }

    void readsNeedAJsonObject()
    {
        ApiRig rig;
        QVERIFY(rig.link());
        // Valid JSON that is no object, and below it text that is no JSON at all: both arrive with
        // status 200 and must still fail the read.
        rig.api.failNext(QStringLiteral("/v1/me/tracks"), FakeSpotifyWebApi::status(200, "[1,2]"));
        rig.api.failNext(QStringLiteral("/v1/me/albums"), FakeSpotifyWebApi::status(200, "<html>"));
        for (const QString &path : {QStringLiteral("/v1/me/tracks"), QStringLiteral("/v1/me/albums")}) {
            const auto probe = rig.get(path);
            // Asked for as HttpError directly, since outcome() has no case for that type and reads
            // its text through another method.
            const std::optional<HttpError> error = probe->errorAs<HttpError>();
            QVERIFY(error.has_value());
            QCOMPARE(error->userMessage(), LoadFailed);
        }
    }

    void writesCarryTheirBody()
    {
        ApiRig rig;
        QVERIFY(rig.link());

        const auto json = rig.write("PUT", QStringLiteral("/v1/playlists/p%2F1"), boost::json::parse("{\"name\":\"Road trip\"}"));
        QCOMPARE(outcome(*json), QStringLiteral("ok"));
        QVERIFY(json->value->has_value());
        // The fake's answer to the playlist write holds this key, which shows that the object sent
        // back reaches the caller.
        QVERIFY((*json->value)->contains("snapshot_id"));

        const auto none = rig.write("DELETE", QStringLiteral("/v1/me/library?uris=spotify:album:a"));
        QCOMPARE(outcome(*none), QStringLiteral("ok"));
        QVERIFY(!none->value->has_value()); // 204 without a body

        const auto picture = rig.write("PUT", QStringLiteral("/v1/playlists/p1/images"), std::nullopt, QStringLiteral("/9j/4AAQSkZJRg=="));
        QCOMPARE(outcome(*picture), QStringLiteral("ok"));

        // Fetched after all three writes have ended, so the list holds each of them.
        const QList<FakeSpotifyWebApi::Request> requests = rig.api.requests();
        // Looks up by decoded path, so the playlist sent as p%2F1 is found under p/1. With no
        // match it returns an empty request, and the comparisons that follow fail on it.
        const auto find = [&](const QByteArray &method, const QString &path) {
            for (const FakeSpotifyWebApi::Request &request : requests) {
                if (request.method == method && request.path == path)
                    return request;
            }
            return FakeSpotifyWebApi::Request();
        };
        const FakeSpotifyWebApi::Request put = find("PUT", QStringLiteral("/v1/playlists/p/1"));
        // The encoded form shows that the slash in the id travelled as %2F, which the decoded path
        // cannot tell.
        QCOMPARE(put.encodedPath, QStringLiteral("/v1/playlists/p%2F1"));
        QCOMPARE(put.header("content-type"), "application/json; charset=utf-8");
        QCOMPARE(put.body, "{\"name\":\"Road trip\"}");
        QCOMPARE(put.header("authorization"), "Bearer " + rig.accounts.lastAccessToken().toUtf8());
        const FakeSpotifyWebApi::Request del = find("DELETE", QStringLiteral("/v1/me/library"));
        // A write without a body still states a length of zero.
        QCOMPARE(del.header("content-length"), "0");
        QVERIFY(del.body.isEmpty());
        const FakeSpotifyWebApi::Request image = find("PUT", QStringLiteral("/v1/playlists/p1/images"));
        QCOMPARE(image.header("content-type"), "image/jpeg");
        // The picture's text goes out unchanged, although the content type names a JPEG.
        QCOMPARE(image.body, "/9j/4AAQSkZJRg==");
    }

    void pictureIsSentAgainAfter401()
    {
        ApiRig rig;
        QVERIFY(rig.link());
        rig.api.failNext(QStringLiteral("/v1/playlists/"), FakeSpotifyWebApi::unauthorized());
        const auto probe = rig.write("PUT", QStringLiteral("/v1/playlists/p1/images"), std::nullopt, QStringLiteral("/9j/AAAA"));
        QCOMPARE(outcome(*probe), QStringLiteral("ok"));
        const QList<FakeSpotifyWebApi::Request> tries = rig.api.requestsTo(QStringLiteral("/v1/playlists/p1/images"));
        QCOMPARE(tries.size(), 2);
        // The second try needs the whole picture again, so the first send must not use up or move
        // away the only copy.
        QCOMPARE(tries.at(1).body, "/9j/AAAA");
        QCOMPARE(rig.accounts.refreshes(), 1);
    }

    void scopeChecks_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<bool>("playlists");
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("covers");
        QTest::newRow("none") << QString() << false << false << false;
        QTest::newRow("private playlists only") << "playlist-modify-private" << true << false << false;
        QTest::newRow("public playlists and library") << "playlist-modify-public user-library-modify" << true << true << false;
        // Library and cover rights are not counted on their own: without a playlist scope all
        // three checks are false, although both other scopes were granted.
        QTest::newRow("library without playlists") << "user-library-modify ugc-image-upload" << false << false << false;
        QTest::newRow("all") << LinkedSpotifyRig::allScopes() << true << true << true;
    }

    void scopeChecks()
    {
        QFETCH(QString, scope);
        QFETCH(bool, playlists);
        QFETCH(bool, library);
        QFETCH(bool, covers);
        LinkedSpotifyRig rig;
        QVERIFY(rig.link(scope));
        QCOMPARE(rig.account->grantedScope(), scope);
        QCOMPARE(rig.account->canEditPlaylists(), playlists);
        QCOMPARE(rig.account->canEditLibrary(), library);
        QCOMPARE(rig.account->canUploadCovers(), covers);
        // The two arguments select the check: (false, false) is the playlist one, (true, false)
        // the library one and (true, true) the cover one.
        QCOMPARE(rig.account->hasWriteScope(false, false), playlists);
        QCOMPARE(rig.account->hasWriteScope(true, false), library);
        QCOMPARE(rig.account->hasWriteScope(true, true), covers);
        // Disconnecting must also forget the scope, or the old rights would still be reported with
        // no account linked.
        rig.account->disconnect();
        QCOMPARE(rig.account->grantedScope(), QString());
        QVERIFY(!rig.account->canEditPlaylists());
    }

    void permissionGate()
    {
        // Granted already: no dialog.
        {
            LinkedSpotifyRig rig;
            QVERIFY(rig.link());
            ScriptedPrompt prompt;
            auto probe = startProbe(ensureSpotifyPermission(*rig.account, prompt, true, true));
            QTRY_VERIFY(probe->done);
            QCOMPARE(probe->value, std::optional<bool>(true));
            QCOMPARE(prompt.shown, 0);
        }
        // The user closes the dialog without allowing.
        {
            LinkedSpotifyRig rig;
            QVERIFY(rig.link(QStringLiteral("playlist-modify-private")));
            ScriptedPrompt prompt;
            // The second argument asks for more than this account's playlist scope covers, so the
            // dialog appears. Closing it changes nothing and the result is false.
            auto probe = startProbe(ensureSpotifyPermission(*rig.account, prompt, false, true));
            QTRY_VERIFY(probe->done);
            QCOMPARE(probe->value, std::optional<bool>(false));
            QCOMPARE(prompt.shown, 1);
        }
        // The user allows: a browser sign-in grants every scope and the dialog closes by itself.
        {
            LinkedSpotifyRig rig;
            QVERIFY(rig.link(QStringLiteral("streaming")));
            FakeBrowser browser;
            // Ties the sign-in page opened by connect() to the accounts fake, which completes the
            // sign-in without a person.
            rig.accounts.attach(browser);
            ScriptedPrompt prompt;
            // The lambda holds a plain pointer. The rig owns the account and is declared before
            // the prompt, so it outlives the closure.
            SpotifyAccount *account = rig.account.get();
            prompt.onShow = [account]() -> QCoro::Task<void> {
                auto signIn = account->connect();
                Q_UNUSED(signIn);
                // Runs a nested event loop inside the dialog's task, so the dialog closes only
                // once the new scope has arrived. The gate can then see the grant and answer true.
                if (!QTest::qWaitFor([account] { return account->hasWriteScope(true, false); }, 5000))
                    qWarning("The scope was never granted");
                co_return;
            };
            auto probe = startProbe(ensureSpotifyPermission(*rig.account, prompt, true, false));
            QTRY_VERIFY(probe->done);
            QCOMPARE(probe->value, std::optional<bool>(true));
            QCOMPARE(rig.accounts.codeExchanges(), 1);
            // The sign-in ends with a profile fetch of its own.
            QTRY_COMPARE(rig.api.requestCount(QStringLiteral("/v1/me")), 2);
            // The count above shows that the fetch was sent, not that its answer was handled, so
            // the event loop gets a little more time before the rig is destroyed.
            QTest::qWait(20);
        }
    }
};

// Runs with a QCoreApplication, enough for sockets and timers without a display. The .moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(SpotifyWebApiTest)
#include "spotify_web_api_test.moc"
