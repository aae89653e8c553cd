#include "account/session/account_error.h"
#include "account/session/account_rejected_error.h"
#include "account/session/account_session.h"
#include "core/appdata/app_data_folder.h"
#include "core/auth/pkce.h"
#include "support/manual_clock.h"
#include "support/fakes/account/fake_account_server.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <QCoroTask>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace {

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
const QString Guard = QStringLiteral("guard-of-this-lock");

QStringList &loggedMessages()
{
    static QStringList messages;
    return messages;
}

void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().append(message);
}

QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

QStringList keysOf(const boost::json::object &object)
{
    QStringList keys;
    for (const auto &member : object)
        keys.append(QString::fromStdString(std::string(member.key())));
    return keys;
}

QString textOf(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    return value && value->is_string() ? QString::fromStdString(std::string(value->get_string())) : QString();
}

struct Rig {
    TempAppData appData;
    AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    ManualClock clock;
    FakeAccountServer fake;
    FakeBrowser browser;
    std::optional<QString> guard = Guard;
    std::unique_ptr<AccountSession> session;
    std::shared_ptr<TaskProbe<bool>> signIn;

    explicit Rig(std::optional<AccountServerSettings> settings = std::nullopt) { make(settings.value_or(fake.settings())); }

    void make(const AccountServerSettings &settings)
    {
        session = std::make_unique<AccountSession>(sessionFile(), settings, clock);
        session->setGuardGetter([this] { return guard; });
    }

    ProtectedFile sessionFile() const { return folder.protectedFile(AccountSession::sessionFileName()); }

    std::optional<boost::json::object> fileSession() const
    {
        const std::optional<QString> text = sessionFile().readText();
        if (!text)
            return std::nullopt;
        return boost::json::parse(text->toStdString()).get_object();
    }

    // Starts a sign-in and waits until the link is mailed.
    bool startSignIn(const QString &address = QStringLiteral("  Robin@Example.COM "))
    {
        signIn = startProbe(finished(session->signInWithEmailLink(address)));
        return QTest::qWaitFor([this] { return session->status() == CloudStatus::waiting || signIn->done; }, 5000)
            && session->status() == CloudStatus::waiting;
    }

    QUrl redirect() const
    {
        const QList<FakeServer::Request> otp = fake.server().requestsTo(QStringLiteral("/auth/v1/otp"));
        return otp.isEmpty() ? QUrl() : QUrl(otp.last().queryItem(QStringLiteral("redirect_to")));
    }
    QString state() const { return QUrlQuery(redirect()).queryItemValue(QStringLiteral("state")); }
    QUrl callback(const QString &query) const
    {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/auth").arg(redirect().port()));
        url.setQuery(query);
        return url;
    }

    // The page the browser ends on after visiting `url`.
    FakeBrowser::Page visit(const QUrl &url)
    {
        const qsizetype before = browser.pages().size();
        browser.visit(url);
        if (!QTest::qWaitFor([&] { return browser.pages().size() > before; }, 5000))
            return {};
        return browser.pages().last();
    }

    // A whole sign-in: the link mailed, clicked, the code exchanged.
    bool signInFully()
    {
        if (!startSignIn())
            return false;
        visit(fake.links().last().url);
        return QTest::qWaitFor([this] { return signIn->done; }, 5000) && session->status() == CloudStatus::signedIn;
    }
};

} // namespace

class AccountSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qInstallMessageHandler(collectMessage);
    }

    void pkceValuesAndDefaults()
    {
        for (int i = 0; i < 20; ++i) {
            const QString verifier = accountPkceVerifier();
            QCOMPARE(verifier.size(), 64);
            for (QChar c : verifier)
                QVERIFY2(Alphabet.contains(c), qPrintable(verifier));
            const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
            const QString challenge = pkceChallenge(verifier);
            QCOMPARE(challenge, QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
            QCOMPARE(challenge.size(), 43);
            QVERIFY(!challenge.contains(QLatin1Char('=')));
        }
        QVERIFY(accountPkceVerifier() != accountPkceVerifier());
        QCOMPARE(pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));

        const AccountServerSettings settings = AccountServerSettings::fromEnvironment();
        QCOMPARE(settings.callbackPort, quint16(43822));
        QCOMPARE(settings.signInWaitMs, qint64(900000));
        QCOMPARE(settings.publishableKey, QStringLiteral("sb_publishable_Qw7rTz2Lm9Kp4Xv8Bn3Hd6Jc1Fg5Sa0"));
        qputenv("TALLOWEN_ACCOUNT_URL", "http://127.0.0.1:4100/");
        QCOMPARE(AccountServerSettings::fromEnvironment().serverBase, QUrl(QStringLiteral("http://127.0.0.1:4100")));
        qunsetenv("TALLOWEN_ACCOUNT_URL");
        QCOMPARE(AccountSession::sessionFileName(), QStringLiteral("tallowen_account.dat"));
        QCOMPARE(cloudStatusText(CloudStatus::waiting), QStringLiteral("CloudStatus.waiting"));
    }

    void fullSignInThroughTheLink()
    {
        loggedMessages().clear();
        Rig rig;
        QVERIFY(rig.startSignIn());
        QCOMPARE(rig.session->pendingEmail(), std::optional<QString>(QStringLiteral("robin@example.com")));

        const FakeServer::Request otp = rig.fake.server().requestsTo(QStringLiteral("/auth/v1/otp")).last();
        QCOMPARE(otp.header("apikey"), FakeAccountServer::testPublishableKey().toUtf8());
        QVERIFY(otp.header("content-type").startsWith("application/json"));
        const boost::json::object body = boost::json::parse(otp.body.toStdString()).get_object();
        QCOMPARE(keysOf(body), (QStringList{"email", "create_user", "code_challenge", "code_challenge_method"}));
        QCOMPARE(textOf(body, "email"), QStringLiteral("robin@example.com"));
        QVERIFY(body.at("create_user").as_bool());
        QCOMPARE(textOf(body, "code_challenge_method"), QStringLiteral("s256"));
        const QUrl redirect = rig.redirect();
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(redirect.port(), int(rig.session->callbackPort()));
        QCOMPARE(redirect.path(), QStringLiteral("/auth"));
        QCOMPARE(rig.state().size(), 32);

        const FakeBrowser::Page page = rig.visit(rig.fake.links().last().url);
        QCOMPARE(page.status, 200);
        QCOMPARE(page.cacheControl, QByteArray("no-store"));
        QVERIFY(page.contentType.startsWith("text/html"));
        QVERIFY(QString::fromUtf8(page.body).contains(QStringLiteral("You\u2019re signed in")));
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::signedIn);
        QVERIFY(rig.session->signedIn());
        QCOMPARE(rig.session->pendingEmail(), std::nullopt);
        QCOMPARE(rig.session->message(), std::nullopt);
        QCOMPARE(rig.session->userId(), rig.fake.userId());
        QCOMPARE(rig.session->email(), std::optional<QString>(QStringLiteral("robin@example.com")));
        QCOMPARE(rig.fake.codeExchanges(), 1);

        const std::optional<boost::json::object> stored = rig.fileSession();
        QVERIFY(stored);
        QCOMPARE(keysOf(*stored), (QStringList{"access_token", "refresh_token", "expires_at", "user_id", "email", "guard"}));
        QCOMPARE(textOf(*stored, "guard"), Guard);
        QCOMPARE(stored->at("expires_at").as_int64(), rig.clock.nowMs() + 3600 * 1000);
        const QString access = textOf(*stored, "access_token");
        QVERIFY(rig.fake.isLive(access));
        const std::optional<QString> token = QCoro::waitFor(rig.session->validAccessToken());
        QCOMPARE(token, std::optional<QString>(access));

        // One link, one answer: the loopback page is gone once the code came.
        QCOMPARE(rig.session->callbackPort(), quint16(0));
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, quint16(rig.redirect().port())));
        probe.close();
        // No token, code or verifier reaches the log.
        for (const QString &line : loggedMessages())
            QVERIFY2(!line.contains(access) && !line.contains(QStringLiteral("code-")), qPrintable(line));
    }

    void repeatedCallbackChangesNothing()
    {
        Rig rig;
        QVERIFY(rig.signInFully());
        const QString access = textOf(*rig.fileSession(), "access_token");
        const FakeBrowser::Page again = rig.visit(rig.callback(QStringLiteral("state=%1&code=another").arg(rig.state())));
        QCOMPARE(again.status, 0); // nobody listens any more
        QCOMPARE(rig.fake.codeExchanges(), 1);
        QCOMPARE(textOf(*rig.fileSession(), "access_token"), access);
        QCOMPARE(rig.session->status(), CloudStatus::signedIn);
    }

    void loopbackPages()
    {
        Rig rig;
        QVERIFY(rig.startSignIn());
        const QString state = rig.state();

        // Other paths, and pages without this run's state, leave the wait alone.
        QCOMPARE(rig.visit(rig.callback(QString()).resolved(QUrl(QStringLiteral("/favicon.ico")))).status, 404);
        FakeBrowser::Page foreign = rig.visit(rig.callback(QStringLiteral("code=stolen")));
        QCOMPARE(foreign.status, 400);
        foreign = rig.visit(rig.callback(QStringLiteral("state=someone-else&code=stolen")));
        QCOMPARE(foreign.status, 400);
        QCOMPARE(foreign.cacheControl, QByteArray("no-store"));
        QVERIFY(!rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::waiting);
        QCOMPARE(rig.fake.codeExchanges(), 0);

        // The first hop moves the fragment into the query and keeps the state.
        const FakeBrowser::Page hop = rig.visit(rig.callback(QStringLiteral("state=%1").arg(state)));
        QCOMPARE(hop.status, 200);
        const QString hopText = QString::fromUtf8(hop.body);
        QVERIFY(hopText.startsWith(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Tallowen</title>\n<script>")));
        QVERIFY(hopText.contains(QStringLiteral("location.replace('/auth?from_hash=1&state=%1&' + location.hash.slice(1));").arg(state)));
        QVERIFY(!rig.signIn->done);

        // Its reload with an empty fragment ends the wait.
        const FakeBrowser::Page empty = rig.visit(rig.callback(QStringLiteral("from_hash=1&state=%1&").arg(state)));
        QCOMPARE(empty.status, 200);
        const QString emptyText = QString::fromUtf8(empty.body);
        QVERIFY(emptyText.contains(QStringLiteral("Not signed in")));
        QVERIFY(emptyText.contains(QStringLiteral("That link didn\u2019t work. You can close this tab and send a new link from Tallowen.")));
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QCOMPARE(rig.session->message(), std::optional<QString>(QStringLiteral("That link didn\u2019t work.")));
        QCOMPARE(rig.session->pendingEmail(), std::nullopt);
        QCOMPARE(rig.session->callbackPort(), quint16(0));
    }

    void expiredLinkSaysSo()
    {
        Rig rig;
        QVERIFY(rig.startSignIn());
        rig.fake.expireLinks();
        // The server puts its error into the fragment: the browser lands on the hop page.
        const FakeBrowser::Page hop = rig.visit(rig.fake.links().last().url);
        QVERIFY(QString::fromUtf8(hop.body).contains(QStringLiteral("location.replace(")));
        // What the hop page's script then asks for.
        const FakeBrowser::Page page = rig.visit(rig.callback(
            QStringLiteral("from_hash=1&state=%1&error=access_denied&error_code=otp_expired&"
                           "error_description=Email+link+is+invalid+or+has+expired").arg(rig.state())));
        QVERIFY(QString::fromUtf8(page.body).contains(QStringLiteral("That link has run out or was already used.")));
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->message(), std::optional<QString>(QStringLiteral("That link has run out or was already used.")));
        QCOMPARE(rig.fake.codeExchanges(), 0);
    }

    void linkNotClickedInTime()
    {
        Rig rig;
        QVERIFY(rig.startSignIn());
        const QUrl link = rig.fake.links().last().url;
        rig.clock.advance(900 * 1000 - 1);
        QVERIFY(!rig.signIn->done);
        rig.clock.advance(1);
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QCOMPARE(rig.session->message(), std::optional<QString>(QStringLiteral("The link wasn\u2019t clicked in time. Send a new one.")));
        // A click after the wait finds nobody listening, and no code is exchanged.
        QVERIFY(rig.visit(link).status != 200); // the redirect leads nowhere
        QCOMPARE(rig.fake.codeExchanges(), 0);
        QVERIFY(!rig.session->hasSession());
    }

    void portTaken()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        Rig rig;
        AccountServerSettings settings = rig.fake.settings();
        settings.callbackPort = taken.serverPort();
        rig.make(settings);
        QCoro::waitFor(rig.session->signInWithEmailLink(QStringLiteral("robin@example.com")));
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QCOMPARE(rig.session->message(),
                 std::optional<QString>(QStringLiteral(
                     "Tallowen couldn\u2019t get ready for the link (another sign-in may be open). Close it and try again.")));
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/auth/v1/otp")), 0);
    }

    void serverErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rejected");

        const QString otp = QStringLiteral("/auth/v1/otp");
        const QString token = QStringLiteral("/auth/v1/token");
        QTest::newRow("wait a minute") << otp << 429 << QByteArray("{\"msg\":\"For security purposes, you can only request this after 41 seconds.\"}")
                                       << QStringLiteral("Wait a minute before asking for another link.") << false;
        QTest::newRow("rate limit code") << otp << 400 << QByteArray("{\"error_code\":\"over_request_rate_limit\"}")
                                         << QStringLiteral("Wait a minute before asking for another link.") << false;
        QTest::newRow("hourly limit") << otp << 429 << QByteArray("{\"error_code\":\"over_email_send_rate_limit\",\"msg\":\"Email rate limit exceeded\"}")
                                      << QStringLiteral("Too many sign-in emails were sent this hour. Try again later.") << false;
        QTest::newRow("used code") << token << 404 << QByteArray("{\"error_code\":\"flow_state_not_found\"}")
                                   << QStringLiteral("That link has run out or was already used. Send a new one.") << true;
        QTest::newRow("bad address") << otp << 400 << QByteArray("{\"error_code\":\"email_address_invalid\"}")
                                     << QStringLiteral("That email address doesn\u2019t look right.") << true;
        QTest::newRow("bad address text") << otp << 422 << QByteArray("{\"message\":\"Unable to validate EMAIL address: invalid format\"}")
                                          << QStringLiteral("That email address doesn\u2019t look right.") << true;
        QTest::newRow("expired flow") << token << 403 << QByteArray("{\"error_code\":\"flow_state_expired\"}")
                                      << QStringLiteral("That link has run out. Send a new one.") << true;
        QTest::newRow("refused") << token << 401 << QByteArray("not json") << QStringLiteral("The server didn\u2019t accept that. Try again.") << true;
        QTest::newRow("wrong types") << otp << 400 << QByteArray("{\"msg\":[1],\"error_code\":{\"x\":1}}")
                                     << QStringLiteral("The server didn\u2019t accept that. Try again.") << true;
        QTest::newRow("server trouble") << otp << 503 << QByteArray() << QStringLiteral("The server didn\u2019t answer properly. Try again.") << false;
        QTest::newRow("404 elsewhere") << otp << 404 << QByteArray() << QStringLiteral("The server didn\u2019t answer properly. Try again.") << false;
    }

    void serverErrors()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, rejected);
        Rig rig;
        rig.fake.server().route("POST", path, FakeServer::Response::json(body, status));
        auto probe = startProbe(rig.session->authRequest(path.toLatin1(), boost::json::object()));
        QTRY_VERIFY(probe->done);
        const std::optional<AccountError> error = probe->errorAs<AccountError>();
        QVERIFY(error);
        QCOMPARE(error->text(), text);
        QCOMPARE(probe->errorAs<AccountRejectedError>().has_value(), rejected);

        if (path.endsWith(QLatin1String("/otp"))) {
            // The sign-in shows the same sentence and closes its page.
            QCoro::waitFor(rig.session->signInWithEmailLink(QStringLiteral("robin@example.com")));
            QCOMPARE(rig.session->message(), std::optional<QString>(text));
            QCOMPARE(rig.session->status(), CloudStatus::signedOut);
            QCOMPARE(rig.session->callbackPort(), quint16(0));
        }
    }

    void unreachableServer()
    {
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        Rig rig;
        AccountServerSettings settings = rig.fake.settings();
        settings.serverBase = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
        rig.make(settings);
        auto probe = startProbe(rig.session->authRequest(QByteArrayLiteral("/auth/v1/otp"), boost::json::object()));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->errorAs<AccountError>()->text(), QStringLiteral("No internet connection. Try again."));
    }

    void refreshOnceForAllCallers()
    {
        Rig rig;
        QVERIFY(rig.signInFully());
        const boost::json::object before = *rig.fileSession();

        // With 59 s left the token is refreshed; two callers share one request.
        rig.clock.advance(3600 * 1000 - 59 * 1000);
        auto first = startProbe(rig.session->validAccessToken());
        auto second = startProbe(rig.session->validAccessToken());
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(rig.fake.refreshes(), 1);
        QVERIFY(first->value && *first->value);
        QCOMPARE(*first->value, *second->value);
        QVERIFY(**first->value != textOf(before, "access_token"));
        const boost::json::object after = *rig.fileSession();
        QCOMPARE(textOf(after, "access_token"), **first->value);
        QVERIFY(textOf(after, "refresh_token") != textOf(before, "refresh_token"));
        QCOMPARE(textOf(after, "user_id"), rig.fake.userId());

        // After a 401 elsewhere: one refresh, then the fresh token stands.
        rig.session->expireToken();
        const std::optional<QString> renewed = QCoro::waitFor(rig.session->validAccessToken());
        QCOMPARE(rig.fake.refreshes(), 2);
        QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), renewed);
        QCOMPARE(rig.fake.refreshes(), 2);
    }

    void refreshAnswers()
    {
        Rig rig;
        QVERIFY(rig.signInFully());

        // Server trouble: no token, the session stays, offline.
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/token"), FakeServer::Response::json("{}", 503));
        rig.session->expireToken();
        QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), std::nullopt);
        QVERIFY(rig.session->isOffline());
        QVERIFY(rig.session->hasSession());
        QCOMPARE(rig.session->status(), CloudStatus::signedIn);

        // A 200 without a token is no token either.
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/token"), FakeServer::Response::json("{\"access_token\":5}"));
        QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), std::nullopt);
        QVERIFY(rig.session->isOffline());
        QVERIFY(rig.session->hasSession());

        // A refusal signs out.
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/token"),
                                FakeServer::Response::json("{\"error_code\":\"refresh_token_not_found\"}", 400));
        QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), std::nullopt);
        QVERIFY(!rig.session->isOffline());
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QCOMPARE(rig.session->message(), std::optional<QString>(QStringLiteral("You were signed out. Sign in again to keep syncing.")));
        QVERIFY(!QFile::exists(rig.sessionFile().path()));
    }

    void refreshRacingSignOutCannotRestore()
    {
        Rig rig;
        QVERIFY(rig.signInFully());
        const QString access = textOf(*rig.fileSession(), "access_token");
        rig.session->expireToken();
        auto refreshing = startProbe(rig.session->validAccessToken());
        QVERIFY(!refreshing->done);
        rig.session->signOut();
        QTRY_VERIFY(refreshing->done);
        QTRY_COMPARE(rig.fake.refreshes(), 1);
        QVERIFY(refreshing->value && !*refreshing->value);
        QVERIFY(!rig.session->hasSession());
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QVERIFY(!QFile::exists(rig.sessionFile().path()));
        // The server was told with the old token.
        QTRY_COMPARE(rig.fake.loggedOut(), QStringList{access});
        QCOMPARE(rig.session->message(), std::nullopt);
    }

    void tokenAnswerGaps()
    {
        Rig rig;
        QVERIFY(rig.signInFully());
        const QString refreshToken = textOf(*rig.fileSession(), "refresh_token");
        // No refresh token and no lifetime: the old refresh token stays, the new one lasts an hour.
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/token"), FakeServer::Response::json("{\"access_token\":\"bare\"}"));
        rig.clock.advance(10 * 1000);
        rig.session->expireToken();
        QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), std::optional<QString>(QStringLiteral("bare")));
        const boost::json::object stored = *rig.fileSession();
        QCOMPARE(textOf(stored, "refresh_token"), refreshToken);
        QCOMPARE(stored.at("expires_at").as_int64(), rig.clock.nowMs() + 3600 * 1000);
        QCOMPARE(textOf(stored, "user_id"), rig.fake.userId());
        QCOMPARE(textOf(stored, "email"), QStringLiteral("robin@example.com"));
    }

    void signOutDuringTheCodeExchangeWins()
    {
        Rig rig;
        // The user signs out while the server is still exchanging the code.
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/token"), [&rig](const FakeServer::Request &) {
            rig.session->signOut();
            return FakeServer::Response::json("{\"access_token\":\"made-too-late\",\"refresh_token\":\"r\"}");
        });
        QVERIFY(rig.startSignIn());
        rig.visit(rig.fake.links().last().url);
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QVERIFY(!rig.session->hasSession());
        QVERIFY(!QFile::exists(rig.sessionFile().path()));
        // The session the exchange made is ended on the server too.
        QTRY_COMPARE(rig.fake.server().requestCount(QStringLiteral("/auth/v1/logout")), 1);
        QCOMPARE(rig.fake.server().requestsTo(QStringLiteral("/auth/v1/logout")).first().header("authorization"),
                 QByteArray("Bearer made-too-late"));
    }

    void signOutEndsAWaitingSignIn()
    {
        Rig rig;
        QVERIFY(rig.startSignIn());
        const QUrl link = rig.fake.links().last().url;
        rig.session->signOut(QStringLiteral("Bye."));
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QCOMPARE(rig.session->message(), std::optional<QString>(QStringLiteral("Bye.")));
        QCOMPARE(rig.session->callbackPort(), quint16(0));
        QVERIFY(rig.visit(link).status != 200); // the redirect leads nowhere
        QCOMPARE(rig.fake.codeExchanges(), 0);
        // Nothing to tell the server without a session.
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/auth/v1/logout")), 0);
    }

    void newSignInReplacesTheWaitingOne()
    {
        Rig rig;
        QVERIFY(rig.startSignIn());
        const QUrl oldLink = rig.fake.links().last().url;
        auto older = rig.signIn;
        QVERIFY(rig.startSignIn(QStringLiteral("other@example.com")));
        QTRY_VERIFY(older->done);
        QCOMPARE(rig.session->status(), CloudStatus::waiting);
        QCOMPARE(rig.session->pendingEmail(), std::optional<QString>(QStringLiteral("other@example.com")));
        QCOMPARE(rig.fake.links().size(), 2);
        // The older link may land on the same port, but its state is not this run's.
        const FakeBrowser::Page page = rig.visit(oldLink);
        QVERIFY(page.status != 200);
        QCOMPARE(rig.session->status(), CloudStatus::waiting);
        rig.visit(rig.fake.links().last().url);
        QTRY_VERIFY(rig.signIn->done);
        QCOMPARE(rig.session->email(), std::optional<QString>(QStringLiteral("other@example.com")));
    }

    void signOutEverywhereWaitsForTheServer()
    {
        Rig rig;
        QVERIFY(rig.signInFully());
        const QString access = textOf(*rig.fileSession(), "access_token");
        QCOMPARE(QCoro::waitFor(rig.session->signOutConfirmed()), std::nullopt);
        QCOMPARE(rig.fake.loggedOut(), QStringList{access});
        QVERIFY(!QFile::exists(rig.sessionFile().path()));

        // An expired token is renewed first, so the server can end the session.
        QVERIFY(rig.signInFully());
        rig.clock.advance(3600 * 1000);
        QCOMPARE(QCoro::waitFor(rig.session->signOutConfirmed()), std::nullopt);
        QCOMPARE(rig.fake.refreshes(), 1);
        QCOMPARE(rig.fake.loggedOut().size(), 2);

        // A server that cannot be told: the session is gone here all the same.
        QVERIFY(rig.signInFully());
        rig.fake.server().route("POST", QStringLiteral("/auth/v1/logout"), FakeServer::Response::json("{}", 500));
        QCOMPARE(QCoro::waitFor(rig.session->signOutConfirmed()), std::optional<QString>(AccountSession::serverNotToldText()));
        QVERIFY(!rig.session->hasSession());
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);

        // Without a session there is nothing to confirm.
        QCOMPARE(QCoro::waitFor(rig.session->signOutConfirmed()), std::nullopt);
    }

    void restoreAndGuard_data()
    {
        QTest::addColumn<QString>("storedGuard"); // empty: the key is left out
        QTest::addColumn<bool>("lockHasGuard");
        QTest::addColumn<bool>("adopted");

        QTest::newRow("same guard") << Guard << true << true;
        QTest::newRow("no stored guard: stamped") << QString() << true << true;
        QTest::newRow("another guard") << QStringLiteral("guard-of-another-lock") << true << false;
        QTest::newRow("lock without guard") << Guard << false << false;
    }

    void restoreAndGuard()
    {
        QFETCH(QString, storedGuard);
        QFETCH(bool, lockHasGuard);
        QFETCH(bool, adopted);
        Rig rig;
        boost::json::object stored;
        stored["access_token"] = "stored-access";
        stored["refresh_token"] = "stored-refresh";
        stored["expires_at"] = rig.clock.nowMs() + 3600 * 1000;
        stored["user_id"] = "user-1";
        stored["email"] = "robin@example.com";
        if (!storedGuard.isEmpty())
            stored["guard"] = storedGuard.toStdString();
        rig.sessionFile().writeText(QString::fromStdString(boost::json::serialize(stored)));
        if (!lockHasGuard)
            rig.guard.reset();

        rig.session->restore();
        QCOMPARE(rig.session->status(), adopted ? CloudStatus::signedIn : CloudStatus::signedOut);
        QCOMPARE(rig.session->hasSession(), adopted);
        if (adopted) {
            QCOMPARE(rig.session->userId(), QStringLiteral("user-1"));
            QCOMPARE(textOf(*rig.fileSession(), "guard"), Guard);
            QCOMPARE(QCoro::waitFor(rig.session->validAccessToken()), std::optional<QString>(QStringLiteral("stored-access")));
            // A guard change while running re-stamps the file only.
            rig.session->setGuard(QStringLiteral("a-new-guard"));
            QCOMPARE(textOf(*rig.fileSession(), "guard"), QStringLiteral("a-new-guard"));
            QCOMPARE(rig.session->status(), CloudStatus::signedIn);
        } else {
            QVERIFY(!QFile::exists(rig.sessionFile().path()));
            QCOMPARE(rig.session->message(), std::nullopt);
            QCOMPARE(rig.session->userId(), QString());
        }
    }

    void restoreOfDamagedFiles()
    {
        Rig rig;
        rig.sessionFile().writeText(QStringLiteral("[1, 2]"));
        rig.session->restore();
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QVERIFY(QFile::exists(rig.sessionFile().path()));

        QVERIFY(rig.appData.writeFile(QStringLiteral("Tallowen/tallowen_account.dat"), "{\"access_token\":\"plain\"}"));
        rig.session->restore();
        QCOMPARE(rig.session->status(), CloudStatus::signedOut);
        QVERIFY(!rig.session->hasSession());
    }
};

QTEST_GUILESS_MAIN(AccountSessionTest)
#include "account_session_test.moc"
