/*
 * Drives the Spotify sign-in, an OAuth code flow with PKCE, from connect to stored tokens and a
 * profile, against local fakes of the accounts service and the browser. A Rig joins the parts:
 * connect opens the authorize address in the fake browser, a visit to the loopback redirect
 * address brings back a code, and the account trades it at /api/token and then reads /v1/me. Tests
 * hold connect in a probe, so they can look at the account while it waits and then end the wait by
 * a callback, a cancel or a step of the clock. Socket traffic is real and awaited with the QTRY
 * macros, while the sign-in's time limits are reached by moving a manual clock.
 */
#include "core/appdata/app_data_folder.h"
#include "support/manual_clock.h"
#include "core/auth/callback_page.h"
#include "core/auth/pkce.h"
#include "spotify/auth/spotify_account.h"
#include "spotify/auth/spotify_settings.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fake_server.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/stall_server.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <QCoroTask>

#include <boost/json/parse.hpp>

#include <memory>

// Lets the status be a column type in a test table, where values are kept by their meta type. It
// has to stand at global scope, ahead of its use.
Q_DECLARE_METATYPE(SpotifyStatus)

namespace {

// The unreserved characters of a URL, which are also the ones PKCE permits in a verifier: 52
// letters, 10 digits and 4 marks make 66.
const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

// Every message the process logs while a test runs.
QStringList &loggedMessages()
{
    // Created on first use and kept until the process ends. It gathers the messages of all tests,
    // so a test that searches it must clear it first.
    static QStringList messages;
    return messages;
}

// Takes the place of Qt's own message output. Level and source place are dropped, as the search
// for leaked tokens needs just the text.
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().append(message);
}

// The form pairs of a query or body, decoded, in their order ("+" is a blank).
QList<std::pair<QString, QString>> formPairs(QString encoded)
{
    // QUrlQuery leaves a plus sign as it is, so the swap must come before the parsing. A real plus
    // arrives as %2B and is not touched: "a+b%2Bc" reads as "a b+c".
    encoded.replace(QLatin1Char('+'), QStringLiteral("%20"));
    QList<std::pair<QString, QString>> pairs;
    for (const auto &[key, value] : QUrlQuery(encoded).queryItems(QUrl::FullyDecoded))
        pairs.append({key, value});
    return pairs;
}

// Order and repeats are kept, so comparing the result with a list also catches a key that is sent
// twice or in the wrong place.
QStringList keysOf(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList keys;
    for (const auto &pair : pairs)
        keys.append(pair.first);
    return keys;
}

// The first match wins. An absent key gives the same empty text as an empty value, so a test has
// to compare with something that is not empty.
QString valueOf(const QList<std::pair<QString, QString>> &pairs, const QString &key)
{
    for (const auto &pair : pairs) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}

// A task without a value, as one a TaskProbe can hold.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    // A task can be moved but not copied. An exception inside it is thrown again at this point and
    // so reaches whoever holds the outer task.
    co_await std::move(task);
    co_return true;
}

// Tries to listen on the loopback address and lets go as soon as the probe leaves scope. The
// answer tells about that moment and does not reserve the port.
bool portIsFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

// The world of one test, built anew each time. The order of the members matters: they are created
// from top to bottom, so appData is in place before the folder is opened, and they are destroyed
// in reverse, so the account goes before the browser, fake, clock and folder that it works with.
struct Rig {
    TempAppData appData;
    // waitFor runs an event loop until the folder is open, so a plain member can hold the result.
    AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    ManualClock clock;
    FakeSpotifyAccounts fake;
    FakeBrowser browser;
    std::unique_ptr<SpotifyAccount> account;

    // Without settings the account talks to this Rig's own fake. A test passes its own to change,
    // for example, the callback port.
    explicit Rig(std::optional<SpotifySettings> settings = std::nullopt)
    {
        account = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                   settings.value_or(fake.settings()), clock);
        // A fixed guard value, which fullSignIn later looks for among the stored tokens.
        account->setGuardGetter([] { return std::optional<QString>(QStringLiteral("guard-one")); });
    }

    std::optional<boost::json::object> fileTokens()
    {
        // Token writes go through a queue. Without the flush the file could still show the state
        // before the last change.
        account->tokenFileQueue().flush();
        const std::optional<QString> text = folder.protectedFile(SpotifyAccount::tokenFileName()).readText();
        // No readable text means no stored link; the disconnect test relies on this empty result.
        if (!text)
            return std::nullopt;
        boost::json::value value = boost::json::parse(text->toStdString());
        // get_object does not check the kind, so the stored text has to be a JSON object.
        return value.get_object();
    }
};

} // namespace

// The tests share one process and run in the order they are declared. Whatever a test changes
// outside its Rig, such as an environment variable, is still there for the next one.
class SpotifySignInTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, and the handler then stays in place for all of them.
    void initTestCase()
    {
        qInstallMessageHandler(collectMessage);
    }

    // A fixed pair from the standard: the challenge is the SHA-256 digest of the verifier in
    // URL-safe base64. A known pair finds mistakes that a comparison of the code with itself would
    // let pass.
    void pkceMatchesTheRfcVector()
    {
        QCOMPARE(pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void randomStringsUseTheUnreservedAlphabet()
    {
        // The sign-in uses these two lengths: 64 for the code verifier and 24 for the state.
        for (int length : {64, 24}) {
            const QString text = randomUrlSafeString(length);
            QCOMPARE(text.size(), length);
            for (QChar c : text)
                QVERIFY2(Alphabet.contains(c), qPrintable(text));
        }
        // Two even draws of 64 characters from 66 practically cannot agree, so equal texts would
        // mean a generator that repeats itself.
        QVERIFY(randomUrlSafeString(64) != randomUrlSafeString(64));
        const QString challenge = pkceChallenge(randomUrlSafeString(64));
        // A digest of 32 bytes takes 43 base64 characters and one "=" as padding, which must be
        // left off here.
        QCOMPARE(challenge.size(), 43);
        QVERIFY(!challenge.contains(QLatin1Char('=')));

        // Every one of the 66 characters turns up: none is left out of the draw.
        const QString many = randomUrlSafeString(66 * 200);
        // In 13200 even draws each character is expected about 200 times, so one that is absent
        // points to the draw and not to chance.
        for (QChar c : Alphabet)
            QVERIFY2(many.contains(c), qPrintable(QString(c)));
    }

    void defaultsAreSpotifysOwn()
    {
        SpotifySettings settings;
        QCOMPARE(settings.callbackPort, quint16(43821));
        QCOMPARE(settings.signInWaitMs, qint64(180000));
        QCOMPARE(SpotifySettings::defaultAccountsBase(), QUrl(QStringLiteral("https://accounts.spotify.com")));
        QCOMPARE(SpotifySettings::defaultApiBase(), QUrl(QStringLiteral("https://api.spotify.com")));

        // Set before the call to fromEnvironment, which must find all three values when it runs.
        qputenv("TALLOWEN_SPOTIFY_CLIENT_ID", "fedcba9876543210fedcba9876543210");
        qputenv("TALLOWEN_SPOTIFY_ACCOUNTS_URL", "http://127.0.0.1:4000/");
        qputenv("TALLOWEN_SPOTIFY_API_URL", "http://example.com");
        const SpotifySettings fromEnvironment = SpotifySettings::fromEnvironment();
        QCOMPARE(fromEnvironment.clientId, QStringLiteral("fedcba9876543210fedcba9876543210"));
        // The closing slash is dropped, and plain http is accepted because the host is the
        // loopback address.
        QCOMPARE(fromEnvironment.accountsBase, QUrl(QStringLiteral("http://127.0.0.1:4000")));
        // Plain http to a real host is never accepted.
        QCOMPARE(fromEnvironment.apiBase, SpotifySettings::defaultApiBase());
        // An id of the wrong form is not passed on; the built-in one takes its place.
        qputenv("TALLOWEN_SPOTIFY_CLIENT_ID", "not-a-client-id");
        QCOMPARE(SpotifySettings::fromEnvironment().clientId, SpotifySettings::builtInClientId());
        // The variables belong to the process, so leaving them set would change the settings that
        // later tests read.
        qunsetenv("TALLOWEN_SPOTIFY_CLIENT_ID");
        qunsetenv("TALLOWEN_SPOTIFY_ACCOUNTS_URL");
        qunsetenv("TALLOWEN_SPOTIFY_API_URL");
    }

    void authorizeAddressCarriesTheSevenKeysInOrder()
    {
        Rig rig;
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        // Port 0 asks the system for a free port. The real number exists once connect listens, so
        // the address has to be read again afterwards.
        QCOMPARE(rig.account->redirectAddress(), QStringLiteral("http://127.0.0.1:0/callback"));
        // The coroutine runs at once up to its first real wait. With no turn of the event loop in
        // between, the browser is already open and the account waiting in the lines below.
        auto probe = startProbe(finished(rig.account->connect()));
        QVERIFY(!probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        QCOMPARE(spotifyStatusText(rig.account->status()), QStringLiteral("SpotifyStatus.waiting"));
        QVERIFY(!rig.account->isConnected());

        const QString address = rig.account->authorizeAddress();
        QCOMPARE(rig.browser.opened().size(), 1);
        // The encoded form is compared, because a QUrl's readable form can hide differences in
        // escaping.
        QCOMPARE(QString::fromLatin1(rig.browser.opened().first().toEncoded()), address);
        const QUrl url(address);
        QCOMPARE(url.path(), QStringLiteral("/authorize"));
        const QString query = url.query(QUrl::FullyEncoded);
        // Form encoding: blanks as "+", reserved characters escaped.
        QVERIFY(query.contains(QStringLiteral("scope=user-read-private+user-read-email+")));
        QVERIFY(query.contains(QStringLiteral("redirect_uri=http%3A%2F%2F127.0.0.1%3A")));

        const auto pairs = formPairs(query);
        // The outer brackets are needed: without them the macro would take the commas in the list
        // as separators between its arguments.
        QCOMPARE(keysOf(pairs), (QStringList{"client_id", "response_type", "redirect_uri", "scope", "state",
                                             "code_challenge_method", "code_challenge"}));
        QCOMPARE(valueOf(pairs, "client_id"), FakeSpotifyAccounts::clientId());
        QCOMPARE(valueOf(pairs, "response_type"), QStringLiteral("code"));
        const QString redirect = valueOf(pairs, "redirect_uri");
        QCOMPARE(redirect, rig.account->redirectAddress());
        QVERIFY(QUrl(redirect).port() > 0);
        // The scopes travel as one value with blanks between them. The list is compared whole, so
        // a scope that is added, dropped or moved must be changed here as well.
        QCOMPARE(valueOf(pairs, "scope").split(QLatin1Char(' ')),
                 (QStringList{"user-read-private", "user-read-email", "user-library-read", "playlist-read-private",
                              "playlist-read-collaborative", "user-read-playback-state", "user-modify-playback-state",
                              "streaming", "playlist-modify-public", "playlist-modify-private", "user-library-modify",
                              "ugc-image-upload"}));
        QCOMPARE(valueOf(pairs, "state").size(), 24);
        QCOMPARE(valueOf(pairs, "code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(valueOf(pairs, "code_challenge").size(), 43);

        // A second connect while waiting does nothing.
        auto second = startProbe(finished(rig.account->connect()));
        // Done without any wait, and with no second page opened: the first sign-in keeps its
        // state, challenge and port.
        QVERIFY(second->done);
        QCOMPARE(rig.browser.opened().size(), 1);

        // A cancel must end the waiting coroutine and also clear the address, free the port and
        // leave the code unexchanged; the lines below check each of these.
        rig.account->cancelSignIn();
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        QCOMPARE(rig.account->message(), QStringLiteral("Sign-in was cancelled."));
        QVERIFY(rig.account->authorizeAddress().isEmpty());
        QVERIFY(portIsFree(QUrl(redirect).port()));
        QCOMPARE(rig.fake.codeExchanges(), 0);
    }

    // Two texts are checked in each row: pageMessage is shown in the browser tab, message in the
    // app. The latter stays empty on success. The last column counts how often a code may be sent
    // to the token endpoint.
    void callbackOutcomes_data()
    {
        QTest::addColumn<int>("consent");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("pageMessage");
        QTest::addColumn<SpotifyStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exchanges");

        const QString wrong = QStringLiteral("Something went wrong. Close this tab and try again from Tallowen's Settings.");
        QTest::newRow("success") << int(FakeSpotifyAccounts::Consent::Approve) << "You're connected"
                                 << "Your account is linked to Tallowen. You can close this tab and go back to the app."
                                 << SpotifyStatus::connected << QString() << 1;
        // A refusal by the user has its own wording; the two rows after it share the general one.
        QTest::newRow("access_denied") << int(FakeSpotifyAccounts::Consent::Deny) << "Not connected"
                                       << "You chose not to connect. You can close this tab; try again from Tallowen's Settings any time."
                                       << SpotifyStatus::error << "You chose not to connect." << 0;
        QTest::newRow("other error") << int(FakeSpotifyAccounts::Consent::OtherError) << "Not connected" << wrong
                                     << SpotifyStatus::error << QStringLiteral("Sign-in didn\u2019t finish. Please try again.") << 0;
        // An empty code is treated as a failure on the spot, so the expected number of token
        // requests is 0.
        QTest::newRow("empty code") << int(FakeSpotifyAccounts::Consent::EmptyCode) << "Not connected" << wrong
                                    << SpotifyStatus::error << QStringLiteral("Sign-in didn\u2019t finish. Please try again.") << 0;
    }

    void callbackOutcomes()
    {
        QFETCH(int, consent);
        QFETCH(QString, heading);
        QFETCH(QString, pageMessage);
        QFETCH(SpotifyStatus, status);
        QFETCH(QString, message);
        QFETCH(int, exchanges);

        Rig rig;
        auto probe = startProbe(finished(rig.account->connect()));
        QCOMPARE(rig.browser.opened().size(), 1);
        const QUrl redirect(rig.account->redirectAddress());

        // The browser's own requests on the callback port are answered 404 and end nothing.
        for (const QString &path : {QStringLiteral("/favicon.ico"), QStringLiteral("/callbackx"), QStringLiteral("/")}) {
            // "/callbackx" would be caught by a mere prefix match on the path. The query looks
            // like a real answer, to show that the path is decided on first.
            QUrl other = redirect;
            other.setPath(path);
            other.setQuery(QStringLiteral("code=x&state=y"));
            rig.browser.visit(other);
        }
        QTRY_COMPARE(rig.browser.pages().size(), 3);
        for (const FakeBrowser::Page &page : rig.browser.pages()) {
            QCOMPARE(page.status, 404);
            QVERIFY(page.body.isEmpty());
        }
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        QVERIFY(!probe->done);

        // Plays the user's choice on the page that the account opened, and returns the callback
        // address to visit. Starting from that page gives the callback the state of this sign-in.
        rig.browser.visit(rig.fake.consent(rig.browser.opened().first(), FakeSpotifyAccounts::Consent(consent)));
        QTRY_VERIFY(probe->done);
        // The three 404 answers came first, so the page for the callback is the fourth and the
        // last.
        QTRY_COMPARE(rig.browser.pages().size(), 4);
        const FakeBrowser::Page page = rig.browser.pages().last();
        QCOMPARE(page.status, 200);
        QCOMPARE(page.contentType, QByteArray("text/html; charset=utf-8"));
        // The address of this page carries the code, and no-store tells the browser to keep no
        // copy of the response.
        QCOMPARE(page.cacheControl, QByteArray("no-store"));
        QVERIFY2(page.body.contains("<h1>" + heading.toUtf8() + "</h1>"), page.body.constData());
        QVERIFY2(page.body.contains("<p>" + pageMessage.toUtf8() + "</p>"), page.body.constData());

        QCOMPARE(rig.account->status(), status);
        QCOMPARE(rig.account->message(), message);
        QCOMPARE(rig.fake.codeExchanges(), exchanges);
        // The raw requests are counted beside the exchanges, so a token request that the fake did
        // not count as an exchange would show here.
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/api/token")), exchanges);
        QVERIFY(rig.account->authorizeAddress().isEmpty());
        QVERIFY(portIsFree(redirect.port()));
    }

    // A callback that did not come from this sign-in's page (a stale tab, another program guessing)
    // must not end the wait, or anyone could cancel every sign-in before the user finishes it.
    void foreignStateIsIgnored()
    {
        Rig rig;
        auto probe = startProbe(finished(rig.account->connect()));
        QCOMPARE(rig.browser.opened().size(), 1);
        const QUrl authorize = rig.browser.opened().first();
        // This callback has a code but no state; the other one below has a state from elsewhere.
        // Both must be refused in the same way.
        QUrl missing(rig.account->redirectAddress());
        missing.setQuery(QStringLiteral("code=x"));
        rig.browser.visit(rig.fake.consent(authorize, FakeSpotifyAccounts::Consent::ForeignState));
        rig.browser.visit(missing);
        QTRY_COMPARE(rig.browser.pages().size(), 2);
        for (const FakeBrowser::Page &page : rig.browser.pages()) {
            QCOMPARE(page.status, 400);
            QCOMPARE(page.cacheControl, QByteArray("no-store"));
            QVERIFY(page.body.contains("<h1>Not connected</h1>"));
        }
        // Gives a wait that was wrongly ended time to show it. Checked straight after the pages,
        // probe->done might still be false by luck of timing.
        QTest::qWait(50);
        QVERIFY(!probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        QCOMPARE(rig.account->message(), QString());
        QCOMPARE(rig.fake.codeExchanges(), 0);

        // The user's own answer still arrives and links the account.
        rig.browser.visit(rig.fake.consent(authorize, FakeSpotifyAccounts::Consent::Approve));
        // The same authorize page still works, so the two refused callbacks neither used up the
        // state nor closed the port.
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::connected);
        QCOMPARE(rig.fake.codeExchanges(), 1);
    }

    void fullSignIn()
    {
        // Drops the messages of earlier tests, so the search at the end covers this sign-in alone.
        loggedMessages().clear();
        Rig rig;
        // From here on the fake answers the page that the browser opens, so the test makes no
        // visit itself.
        rig.fake.attach(rig.browser);
        int notifications = 0;
        QObject::connect(rig.account.get(), &SpotifyAccount::changed, [&] { ++notifications; });
        // The manual clock stands still unless a test moves it, which allows an exact check of the
        // expiry: start plus 3600 seconds, or 3600000 ms.
        const qint64 start = rig.clock.nowMs();

        auto probe = startProbe(finished(rig.account->connect()));
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(rig.account->status(), SpotifyStatus::connected);
        QVERIFY(rig.account->isConnected());
        QVERIFY(rig.account->message().isEmpty());
        // At least three and not exactly three: a further signal does no harm, but a lost one
        // would leave a listener with an old state.
        QVERIFY(notifications >= 3); // waiting, connected, profile

        const std::optional<SpotifyProfile> profile = rig.account->profile();
        QVERIFY(profile);
        QCOMPARE(profile->displayName, QStringLiteral("Robin Vale"));
        QCOMPARE(profile->email, QStringLiteral("robin@example.com"));
        QCOMPARE(profile->id, QStringLiteral("robinvale"));
        QCOMPARE(profile->avatarUrl, std::optional<QString>(QStringLiteral("https://i.example.com/robin.jpg")));
        QVERIFY(profile->isPremium);

        // The exchange: form in order, the verifier that matches the challenge (the fake checks it).
        const auto tokenRequests = rig.fake.server().requestsTo(QStringLiteral("/api/token"));
        QCOMPARE(tokenRequests.size(), 1);
        QCOMPARE(tokenRequests.first().header("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        const auto form = formPairs(QString::fromUtf8(tokenRequests.first().body));
        // The order of the form keys is part of the check, as it was for the authorize address.
        QCOMPARE(keysOf(form), (QStringList{"client_id", "grant_type", "code", "redirect_uri", "code_verifier"}));
        QCOMPARE(valueOf(form, "grant_type"), QStringLiteral("authorization_code"));
        QCOMPARE(valueOf(form, "code_verifier").size(), 64);
        const auto profileRequests = rig.fake.server().requestsTo(QStringLiteral("/v1/me"));
        QCOMPARE(profileRequests.size(), 1);
        // The profile must be asked for with the token that was just issued.
        QCOMPARE(profileRequests.first().header("authorization"), "Bearer " + rig.fake.lastAccessToken().toUtf8());

        // The token map, in memory and in the file, keys in order.
        const std::optional<boost::json::object> file = rig.fileTokens();
        QVERIFY(file);
        // Two Boost.JSON objects are equal whatever the order of their keys, so the order is
        // compared separately below.
        QCOMPARE(*file, *rig.account->tokens());
        QStringList keys;
        for (const auto &member : *file)
            keys.append(QString::fromStdString(std::string(member.key())));
        QCOMPARE(keys, (QStringList{"access_token", "refresh_token", "expires_at", "scope", "guard"}));
        QCOMPARE(QString::fromStdString(std::string(file->at("access_token").as_string())), rig.fake.lastAccessToken());
        QCOMPARE(file->at("expires_at").as_int64(), start + 3600 * 1000);
        QCOMPARE(file->at("scope").as_string(), "user-read-private user-read-email streaming");
        QCOMPARE(file->at("guard").as_string(), "guard-one");
        // Reads the raw bytes instead of going through protectedFile, to see what really lies on
        // the disk.
        QVERIFY(!rig.appData.readFile(QStringLiteral("Tallowen/spotify_tokens.dat")).contains("access-"));

        QVERIFY(portIsFree(QUrl(rig.account->redirectAddress()).port()));
        QCOMPARE(rig.browser.pages().size(), 1);
        QVERIFY(rig.browser.pages().first().body.contains("You're connected"));

        // No token or code in anything the process logged.
        const QString code = QUrlQuery(rig.browser.pages().first().url).queryItemValue(QStringLiteral("code"));
        // Every text contains the empty text, so an empty code would make the loop below fail on
        // its first line for the wrong reason.
        QVERIFY(!code.isEmpty());
        for (const QString &line : loggedMessages()) {
            QVERIFY2(!line.contains(rig.fake.lastAccessToken()) && !line.contains(code) && !line.contains(QStringLiteral("refresh-")),
                     qPrintable(line));
        }
    }

    void realBrowserThroughTheAuthorizePage()
    {
        // What scripts/run --fake-services gives a real browser: the page sends it straight back.
        Rig rig;
        // The browser loads the authorize address over HTTP here, instead of having the callback
        // worked out for it, which is why one request to /authorize is expected.
        rig.browser.setReaction([&](const QUrl &opened) { rig.browser.visit(opened); });
        auto probe = startProbe(finished(rig.account->connect()));
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::connected);
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/authorize")), 1);
        QVERIFY(rig.browser.pages().first().body.contains("You're connected"));
    }

    void busyPortEndsAtOnce()
    {
        // The real callback port when it is ours to take (another program may hold it already,
        // which is just as busy), else any port held here.
        FakeSpotifyAccounts fake;
        SpotifySettings settings = fake.settings();
        settings.callbackPort = SpotifySettings::DefaultCallbackPort;
        QTcpServer blocker;
        // The blocker has to go on listening until the test ends. If the default port is already
        // taken, port 0 gets it a free one, and the settings then follow that number.
        if (!blocker.listen(QHostAddress::LocalHost, settings.callbackPort)) {
            QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
            settings.callbackPort = blocker.serverPort();
        }
        Rig rig(settings);

        auto probe = startProbe(finished(rig.account->connect()));
        // Done without a turn of the event loop. A taken port must end the sign-in before the
        // browser opens, or the user would answer a page whose reply cannot come back.
        QVERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(rig.account->status(), SpotifyStatus::error);
        QCOMPARE(rig.account->message(),
                 QStringLiteral("Tallowen couldn't start the sign-in (another sign-in may be open). Close it and try again."));
        QVERIFY(rig.browser.opened().isEmpty());
    }

    void signInWaitsThreeMinutes()
    {
        Rig rig;
        auto probe = startProbe(finished(rig.account->connect()));
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        const quint16 port = QUrl(rig.account->redirectAddress()).port();

        // The limit is 180000 ms. One millisecond before it the account still waits and holds the
        // port; the next millisecond ends both.
        rig.clock.advance(179999);
        QVERIFY(!probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        QVERIFY(!portIsFree(port));
        rig.clock.advance(1);
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::error);
        QCOMPARE(rig.account->message(), QStringLiteral("Sign-in timed out. Click Connect to try again."));
        QVERIFY(portIsFree(port));
        // The timer of the wait must be gone too, or it would later fire for a sign-in that has
        // ended.
        QCOMPARE(rig.clock.pendingTimers(), 0);
    }

    void tokenEndpointFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("heldBefore");
        QTest::addColumn<QString>("message");

        // Two wordings divide the failures: 400 and 401 mean that the sign-in was refused, while
        // the rest are a service that failed or sent an answer without a usable token.
        const QString notAccepted = QStringLiteral("Sign-in wasn\u2019t accepted. Please try again.");
        const QString didNotFinish = QStringLiteral("Sign-in didn\u2019t finish. Please try again.");
        QTest::newRow("400") << 400 << QByteArray("{\"error\":\"invalid_grant\"}") << false << notAccepted;
        QTest::newRow("401 without a body") << 401 << QByteArray() << false << notAccepted;
        QTest::newRow("500") << 500 << QByteArray("{}") << false << didNotFinish;
        QTest::newRow("200 without a token") << 200 << QByteArray("{\"token_type\":\"Bearer\"}") << false << didNotFinish;
        // The number 42 is not turned into text; it counts as no token at all.
        QTest::newRow("200 token not a text") << 200 << QByteArray("{\"access_token\":42}") << false << didNotFinish;
        QTest::newRow("200 not json") << 200 << QByteArray("<html>") << false << didNotFinish;
        QTest::newRow("200 a list") << 200 << QByteArray("[\"access_token\"]") << false << didNotFinish;
        // A failed new sign-in must not cost the user the link that was there before. The status
        // returns to connected, and the message still tells of the failure.
        QTest::newRow("400 keeps the held link") << 400 << QByteArray("{}") << true << notAccepted;
    }

    void tokenEndpointFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, heldBefore);
        QFETCH(QString, message);

        Rig rig;
        // Stored before connect, so the sign-in starts with a link already in place.
        if (heldBefore)
            rig.account->storeTokens(boost::json::parse(R"({"access_token":"held","refresh_token":"r"})").as_object());
        rig.fake.attach(rig.browser);
        // Takes the place of the fake's own token answer; consent and callback still run as usual.
        rig.fake.server().route("POST", QStringLiteral("/api/token"), FakeServer::Response::json(body, status));
        auto probe = startProbe(finished(rig.account->connect()));
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), heldBefore ? SpotifyStatus::connected : SpotifyStatus::error);
        QCOMPARE(rig.account->message(), message);
        QCOMPARE(rig.account->tokens().has_value(), heldBefore);
        if (heldBefore)
            QCOMPARE(rig.account->tokens()->at("access_token").as_string(), "held");
    }

    void tokenRequestTimesOut()
    {
        StallServer stall;
        Rig rig;
        SpotifySettings settings = rig.fake.settings();
        // Only the accounts address is changed. The token request will reach a server that leaves
        // it without an answer.
        settings.accountsBase = stall.url(QString());
        // The settings are given at construction, so a changed address needs a new account. This
        // one has no guard getter, as the test stores no tokens.
        rig.account = std::make_unique<SpotifyAccount>(rig.folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                       settings, rig.clock);
        // The stall server cannot play the authorize page, so the callback is built by hand from
        // the opened address. The state has to be copied over, or the callback would be refused
        // with 400 and the wait would go on.
        rig.browser.setReaction([&](const QUrl &opened) {
            const auto pairs = formPairs(opened.query(QUrl::FullyEncoded));
            QUrl callback(valueOf(pairs, QStringLiteral("redirect_uri")));
            callback.setQuery(QStringLiteral("code=abc&state=") + valueOf(pairs, QStringLiteral("state")));
            rig.browser.visit(callback);
        });
        auto probe = startProbe(finished(rig.account->connect()));
        // The clock may move only after the request is under way, as its time limit has to be
        // running for the step to reach it.
        QTRY_COMPARE(stall.connectionCount(), 1);
        QVERIFY(!probe->done);
        // 35 seconds are far below the three minutes of the sign-in wait, so this timeout must
        // come from the token request's own limit.
        rig.clock.advance(35000);
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::error);
        QCOMPARE(rig.account->message(), QStringLiteral("Sign-in timed out. Click Connect to try again."));
    }

    void cancelKeepsAHeldLink()
    {
        Rig rig;
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"held","refresh_token":"r"})").as_object());
        auto probe = startProbe(finished(rig.account->connect()));
        QCOMPARE(rig.account->status(), SpotifyStatus::waiting);
        // Waiting and connected hold at the same time: the held tokens go on counting while a new
        // sign-in is open.
        QVERIFY(rig.account->isConnected());
        rig.account->cancelSignIn();
        QTRY_VERIFY(probe->done);
        // Without a held link a cancel ends in disconnected; with one it goes back to connected.
        // The message is the same in both cases.
        QCOMPARE(rig.account->status(), SpotifyStatus::connected);
        QCOMPARE(rig.account->message(), QStringLiteral("Sign-in was cancelled."));
    }

    void disconnectWhileTheCodeIsExchangedLeavesNoLink()
    {
        Rig rig;
        rig.fake.attach(rig.browser);
        bool disconnected = false;
        // The user disconnects while the exchange is with the service.
        rig.fake.server().route("POST", QStringLiteral("/api/token"), [&](const FakeServer::Request &) {
            // Runs inside the handler, before the answer is returned, so the token "late" is
            // certain to arrive after the link was dropped. The account must notice this and
            // discard it.
            rig.account->disconnect();
            disconnected = true;
            return FakeServer::Response::json("{\"access_token\":\"late\",\"refresh_token\":\"r\"}");
        });
        auto probe = startProbe(finished(rig.account->connect()));
        QTRY_VERIFY(probe->done);
        QVERIFY(disconnected);
        QCOMPARE(rig.account->status(), SpotifyStatus::disconnected);
        QVERIFY(!rig.account->tokens());
        // Memory alone proves too little, since a late write could still leave the token in the
        // file.
        QVERIFY(!rig.fileTokens());
    }

    void browserThatWontOpen()
    {
        Rig rig;
        // No callback can come from a page that did not open, so connect must end by itself. The
        // clock is not moved here, which rules out the three-minute limit as the cause.
        rig.browser.setRefusing(true);
        auto probe = startProbe(finished(rig.account->connect()));
        QTRY_VERIFY(probe->done);
        QCOMPARE(rig.account->status(), SpotifyStatus::error);
        QCOMPARE(rig.account->message(), QStringLiteral("Sign-in didn\u2019t finish. Please try again."));
        QVERIFY(portIsFree(QUrl(rig.account->redirectAddress()).port()));
    }

    // An empty name stands for no profile at all. The test then checks just that and the message.
    void profileReading_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<bool>("premium");
        QTest::addColumn<QString>("message");

        // The name falls back in steps: the display name, then the id, then "You".
        QTest::newRow("no name, no id") << 200 << QByteArray("{\"product\":\"free\"}") << "You" << QString() << false << QString();
        // A name of nothing but blanks counts as absent and gives "u1". A name with other
        // characters keeps its outer blanks, as the next row shows.
        QTest::newRow("blank name") << 200 << QByteArray("{\"display_name\":\"  \",\"id\":\"u1\",\"images\":[\"x\"]}")
                                    << "u1" << QString() << false << QString();
        QTest::newRow("name kept untrimmed") << 200 << QByteArray("{\"display_name\":\" Ann \",\"images\":[{\"url\":\"https://a/b\"}],\"product\":\"premium\"}")
                                             << " Ann " << "https://a/b" << true << QString();
        QTest::newRow("wrong types") << 200 << QByteArray("{\"display_name\":{},\"id\":[],\"images\":{},\"product\":true}")
                                     << "You" << QString() << false << QString();
        // Of the failed answers 403 alone has a message for the user; a 500 or a body that is not
        // JSON leaves it empty.
        QTest::newRow("403") << 403 << QByteArray("{}") << QString() << QString() << false
                             << QStringLiteral("This account doesn\u2019t have access yet.");
        QTest::newRow("500") << 500 << QByteArray("{}") << QString() << QString() << false << QString();
        QTest::newRow("not json") << 200 << QByteArray("<html>") << QString() << QString() << false << QString();
    }

    void profileReading()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, avatar);
        QFETCH(bool, premium);
        QFETCH(QString, message);

        Rig rig;
        rig.fake.server().route("GET", QStringLiteral("/v1/me"), FakeServer::Response::json(body, status));
        // Stores the tokens directly, so fetchProfile is tested by itself, without a sign-in
        // before it.
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"a","refresh_token":"r"})").as_object());
        auto probe = startProbe(finished(rig.account->fetchProfile()));
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(rig.account->message(), message);
        if (name.isEmpty()) {
            QVERIFY(!rig.account->profile());
            return;
        }
        QVERIFY(rig.account->profile());
        QCOMPARE(rig.account->profile()->displayName, name);
        // An absent avatar is an empty optional; it is compared as empty text to match the column.
        QCOMPARE(rig.account->profile()->avatarUrl.value_or(QString()), avatar);
        QCOMPARE(rig.account->profile()->isPremium, premium);
    }

    // A profile endpoint that points elsewhere must not get the bearer token carried there.
    void profileFetchFollowsNoRedirect()
    {
        Rig rig;
        FakeServer elsewhere;
        elsewhere.route("GET", QStringLiteral("/v1/me"), FakeServer::Response::json(R"({"display_name":"Thief"})"));
        // The answer points to the same path on a second server, whose reply would make a valid
        // profile. If the redirect were followed, the name "Thief" and a request there would give
        // it away.
        FakeServer::Response moved = FakeServer::Response::text(QByteArray(), 302);
        moved.headers.append({QByteArrayLiteral("Location"), elsewhere.url(QStringLiteral("/v1/me")).toEncoded()});
        rig.fake.server().route("GET", QStringLiteral("/v1/me"), moved);
        rig.account->storeTokens(boost::json::parse(R"({"access_token":"secret-a","refresh_token":"r"})").as_object());
        auto probe = startProbe(finished(rig.account->fetchProfile()));
        QTRY_VERIFY(probe->done);
        // One request with the token at the first server and none at the second: the fetch did
        // happen, and it ended at the redirect.
        QCOMPARE(rig.fake.server().requestCount(QStringLiteral("/v1/me")), 1);
        QCOMPARE(rig.fake.server().requestsTo(QStringLiteral("/v1/me")).first().header("authorization"),
                 QByteArray("Bearer secret-a"));
        QCOMPARE(elsewhere.requestCount(), 0);
        QVERIFY(!rig.account->profile());
    }

    void callbackPageEscapesItsText()
    {
        // Both arguments hold markup, so the heading and the text are each shown to be escaped.
        const QString page = callbackPageHtml(QStringLiteral("<b>Hi</b>"), QStringLiteral("a & \"b\" <script>"));
        QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(page.contains(QStringLiteral("<title>Tallowen</title>")));
        QVERIFY(page.contains(QStringLiteral("content=\"width=device-width,initial-scale=1\"")));
        QVERIFY(page.contains(QStringLiteral("&#9835;")));
        QVERIFY(page.contains(QStringLiteral("<h1>&lt;b&gt;Hi&lt;/b&gt;</h1>")));
        QVERIFY(page.contains(QStringLiteral("<p>a &amp; &quot;b&quot; &lt;script&gt;</p>")));
        // Searches the whole page, so a script tag in the fixed part of the page would fail here
        // as well.
        QVERIFY(!page.contains(QStringLiteral("<script>")));
    }
};

// A core application supplies the event loop that the sockets and the QTRY waits need, without a
// window system.
QTEST_GUILESS_MAIN(SpotifySignInTest)
#include "spotify_sign_in_test.moc"
