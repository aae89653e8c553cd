// The app's secrets stay secret: the whole app runs its sign-ins, e-mail codes, password changes
// and an update check against the fakes, and afterwards no token, code or password it handled is
// readable anywhere the user's other programs could look: the logs (errors.log, player.log and
// the console), the files of the data, cache and config folders, and the command lines of the
// app and of every process it started. A secret counts as readable in clear, percent-encoded
// (as in an address or a form) and in Base64 (as in a header or an encoded blob).

#include "account/security/breached_password_check.h"
#include "account/security/security_state_interface.h"
#include "account/session/account_session.h"
#include "account/session/account_session_interface.h"
#include "app/startup/app_composition.h"
#include "app/store/app_settings.h"
#include "app/store/app_store.h"
#include "core/appdata/json_files.h"
#include "core/errors/error_hooks.h"
#include "core/errors/error_log.h"
#include "platform/protect/data_protector.h"
#include "spotify/auth/spotify_account.h"
#include "updater/update_service_interface.h"
#include "support/fakes/account/fake_account_server.h"
#include "support/fakes/breach/fake_range_service.h"
#include "support/fakes/emailjs/fake_email_js.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"
#include "support/manual_clock.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <QUrlQuery>

#include <boost/json/parse.hpp>

#include <unistd.h>

#include <memory>

namespace {

// The ways a secret can be written without being hidden.
QList<QByteArray> readableForms(const QByteArray &secret)
{
    QList<QByteArray> forms{secret};
    forms << QUrl::toPercentEncoding(secret);
    QByteArray plusForm = QUrl::toPercentEncoding(secret, QByteArrayLiteral(" "));
    plusForm.replace(' ', '+');
    forms << plusForm;
    // Base64 of the secret wherever it sits in what was encoded: for each of the three places a
    // byte can take in a group of three, the characters that depend on the secret alone.
    for (const auto options : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        for (int offset = 0; offset < 3; ++offset) {
            const QByteArray encoded = (QByteArray(offset, '\0') + secret).toBase64(options | QByteArray::OmitTrailingEquals);
            const qsizetype first = (offset * 8 + 5) / 6;
            const qsizetype end = (qsizetype(offset + secret.size()) * 8) / 6;
            if (end - first >= 6)
                forms << encoded.mid(first, end - first);
        }
    }
    QList<QByteArray> distinct;
    for (const QByteArray &form : std::as_const(forms)) {
        if (!distinct.contains(form))
            distinct.append(form);
    }
    return distinct;
}

struct Finding {
    QString where;
    QByteArray form;
};

// Whether `bytes` holds `form` as a whole value: a secret made of digits only (an e-mail code)
// must not count where it is part of a longer number.
bool holds(const QByteArray &bytes, const QByteArray &form)
{
    const bool digits = std::all_of(form.cbegin(), form.cend(), [](char c) { return c >= '0' && c <= '9'; });
    for (qsizetype at = bytes.indexOf(form); at >= 0; at = bytes.indexOf(form, at + 1)) {
        if (!digits)
            return true;
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        const bool before = at > 0 && isDigit(bytes.at(at - 1));
        const bool after = at + form.size() < bytes.size() && isDigit(bytes.at(at + form.size()));
        if (!before && !after)
            return true;
    }
    return false;
}

QList<Finding> scan(const QString &where, const QByteArray &bytes, const QList<QByteArray> &secrets)
{
    QList<Finding> found;
    for (const QByteArray &secret : secrets) {
        for (const QByteArray &form : readableForms(secret)) {
            if (holds(bytes, form))
                found.append({where, form});
        }
    }
    return found;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The command lines of this process and of every process it started, directly or not.
QList<std::pair<QString, QByteArray>> commandLines()
{
    QHash<qint64, qint64> parents;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toLongLong());
    }
    QList<std::pair<QString, QByteArray>> lines;
    const qint64 self = ::getpid();
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        qint64 ancestor = it.key();
        for (int depth = 0; depth < 64 && ancestor > 1 && ancestor != self; ++depth)
            ancestor = parents.value(ancestor, 0);
        if (ancestor == self)
            lines.append({QStringLiteral("command line of process %1").arg(it.key()),
                          fileBytes(QStringLiteral("/proc/%1/cmdline").arg(it.key()))});
    }
    return lines;
}

// Every message the app printed on the console, as it printed them.
struct ConsoleLog {
    static QMutex mutex;
    static QByteArray text;
    static QtMessageHandler previous;
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&mutex);
            text += message.toUtf8() + '\n';
        }
        if (previous)
            previous(type, context, message);
    }
};
QMutex ConsoleLog::mutex;
QByteArray ConsoleLog::text;
QtMessageHandler ConsoleLog::previous = nullptr;

// The names under which the fakes took secrets in (query items, form fields, JSON members).
bool isSecretName(const QString &name)
{
    static const QStringList names{QStringLiteral("code"), QStringLiteral("code_verifier"), QStringLiteral("auth_code"),
                                   QStringLiteral("refresh_token"), QStringLiteral("access_token"), QStringLiteral("token"),
                                   QStringLiteral("password")};
    return names.contains(name.toLower());
}

void collectJson(const boost::json::value &value, const QString &name, QSet<QByteArray> &secrets)
{
    if (value.is_object()) {
        for (const auto &member : value.get_object())
            collectJson(member.value(), QString::fromUtf8(member.key().data(), qsizetype(member.key().size())), secrets);
    } else if (value.is_array()) {
        for (const boost::json::value &element : value.get_array())
            collectJson(element, name, secrets);
    } else if (value.is_string() && isSecretName(name)) {
        secrets.insert(QByteArray(value.get_string().data(), qsizetype(value.get_string().size())));
    }
}

// Every secret a request to a fake carried: bearer tokens, and the secret fields of its query,
// its form or its JSON body.
void collectRequest(const QString &query, const QByteArray &body, const QByteArray &authorization, QSet<QByteArray> &secrets)
{
    if (authorization.startsWith("Bearer "))
        secrets.insert(authorization.mid(7));
    for (const QString &encoded : {query, QString::fromUtf8(body)}) {
        for (const QString &pair : encoded.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            QByteArray value = pair.section(QLatin1Char('='), 1).toUtf8();
            value.replace('+', ' ');
            if (isSecretName(QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 0, 0).toUtf8())))
                secrets.insert(QUrl::fromPercentEncoding(value).toUtf8());
        }
    }
    boost::system::error_code error;
    const boost::json::value json = boost::json::parse(std::string_view(body.constData(), size_t(body.size())), error);
    if (!error)
        collectJson(json, QString(), secrets);
}

void collectServer(const FakeServer &server, QSet<QByteArray> &secrets)
{
    for (const FakeServer::Request &request : server.requests())
        collectRequest(request.query, request.body, request.header("authorization"), secrets);
}

template<typename T>
bool finish(const std::shared_ptr<TaskProbe<T>> &probe, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return probe->done; }, timeoutMs) && !probe->error;
}

QCoro::Task<bool> done(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

const QString Address = QStringLiteral("robin.vale@gmail.com");
const QString FirstPassword = QStringLiteral("Harbour/Light 42+\u00e9");
const QString SecondPassword = QStringLiteral("Tide&Moon=77%night");
const QString WrongPassword = QStringLiteral("Wrong?Guess 13#");

} // namespace

class SecretLeakTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theScanSeesEveryReadableForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("found");
        const QByteArray secret = QByteArrayLiteral("refresh-7-Qx9/Tb+Lm2 Zw");
        QTest::newRow("clear") << QByteArray("{\"t\":\"" + secret + "\"}") << true;
        QTest::newRow("percent-encoded") << QByteArray("GET /cb?t=" + QUrl::toPercentEncoding(secret) + " HTTP/1.1") << true;
        QTest::newRow("form-encoded") << QByteArrayLiteral("a=1&t=refresh-7-Qx9%2FTb%2BLm2+Zw&b=2") << true;
        for (int offset = 0; offset < 3; ++offset) {
            const QByteArray embedded = QByteArray(offset, 'x') + "Authorization: Basic " + secret + ":pw";
            QTest::addRow("Base64 after %d bytes", offset) << embedded.toBase64() << true;
            QTest::addRow("URL-safe Base64 after %d bytes", offset) << embedded.toBase64(QByteArray::Base64UrlEncoding) << true;
        }
        const DataProtector protector(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, '\x42')});
        QTest::newRow("sealed") << *protector.protect(secret, "tokens.dat") << false;
        QTest::newRow("something else") << QByteArrayLiteral("refresh-8-Qx9/Tb+Lm2 Zw") << false;
        QTest::newRow("a code inside a longer number") << QByteArrayLiteral("{\"at\":17672256004827119}") << false;
        QTest::newRow("a code on its own") << QByteArrayLiteral("{\"code\":\"482711\"}") << true;
    }

    void theScanSeesEveryReadableForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, found);
        const QList<QByteArray> secrets{QByteArrayLiteral("refresh-7-Qx9/Tb+Lm2 Zw"), QByteArrayLiteral("482711")};
        QCOMPARE(!scan(QStringLiteral("sample"), bytes, secrets).isEmpty(), found);
    }

    void noSecretIsLeftReadable()
    {
        TempAppData appData;
        QVERIFY(appData.isValid());
        // The song cache and every other temporary file of the run land in the scanned folders.
        const QByteArray savedTemp = qgetenv("TMPDIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        QDir().mkpath(appData.path(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(appData.path(QStringLiteral("tmp"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(appData.path(QStringLiteral(".cache"))));
        const auto restore = qScopeGuard([&] {
            for (const auto &[name, saved] : {std::pair{"TMPDIR", savedTemp}, std::pair{"XDG_CACHE_HOME", savedCache}}) {
                if (saved.isNull())
                    qunsetenv(name);
                else
                    qputenv(name, saved);
            }
        });
        // Nothing of the run may reach the internet: the services without a fake here are refused.
        for (const char *service : {"AUDIUS", "APPLE_RSS", "DEEZER", "ITUNES", "ITUNES_FEEDS", "LISTENBRAINZ", "LRCLIB",
                                    "MUSICBRAINZ", "SPOTIFY_CHARTS", "WIKIPEDIA", "SPOTIFY_SDK"})
            qputenv(QByteArray("TALLOWEN_") + service + "_URL", "http://127.0.0.1:9");

        FakeSpotifyAccounts spotifyAccounts;
        spotifyAccounts.setScope(SpotifyAccount::requestedScopes());
        spotifyAccounts.exportEnvironment();
        FakeSpotifyWebApi spotifyApi(spotifyAccounts);
        spotifyApi.setSavedTrackCount(30);
        spotifyApi.generatePlaylists(2, 5);
        qputenv("TALLOWEN_SPOTIFY_API_URL", spotifyApi.baseUrl().toEncoded());
        FakeAccountServer account;
        account.setPublishableKey(AccountServerSettings::builtInPublishableKey());
        qputenv(FakeAccountServer::environmentVariable().toLatin1(), account.baseUrl().toEncoded());
        // The update storage of the account server: a release that is newer, but unsigned here.
        account.server().route("GET", QStringLiteral("/storage/v1/object/public/updates/latest.json"),
                               FakeServer::Response::json(QByteArrayLiteral(
                                   R"({"version":"9.9.9","file":"Tallowen-9.9.9.zip","sha256":"00","size":10,"notes":"","published":"2026-01-01",)"
                                   R"("signature":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="})")));
        FakeEmailJs emailJs;
        emailJs.exportEnvironment();
        FakeRangeService breach;
        breach.exportEnvironment();
        FakeBrowser browser;

        ConsoleLog::text.clear();
        ConsoleLog::previous = qInstallMessageHandler(ConsoleLog::handler);
        ErrorHooks::install(std::make_shared<ErrorLog>(ErrorLog::defaultPath()));
        const auto unhook = qScopeGuard([] {
            ErrorHooks::uninstall();
            qInstallMessageHandler(ConsoleLog::previous);
        });

        // The app as it starts, but for the sign-in callbacks on free ports (the app's own fixed
        // ones may be held by another program of a shared machine).
        ManualClock clock;
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        SpotifySettings spotifySettings = spotifyAccounts.settings();
        spotifySettings.apiBase = spotifyApi.baseUrl();
        AppOverrides overrides;
        overrides.spotifyAccount = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()),
                                                                    spotifySettings, clock);
        overrides.accountServer = account.settings();
        auto app = std::make_unique<AppComposition>(folder, readJsonFile(folder, AppSettings::FileName), clock, std::move(overrides));
        app->startBackgroundWork();
        AppStore &store = app->store();
        QSet<QByteArray> secrets{FirstPassword.toUtf8(), SecondPassword.toUtf8(), WrongPassword.toUtf8()};

        // Spotify: the sign-in in the browser, the library, and a token refresh.
        spotifyAccounts.attach(browser);
        auto spotify = dynamic_cast<SpotifyAccount *>(store.spotifyAccount());
        QVERIFY(spotify);
        QVERIFY(finish(startProbe(done(spotify->connect()))));
        QVERIFY(spotify->isConnected());
        browser.setReaction({});
        spotify->expireToken();
        QVERIFY(finish(startProbe(spotify->validAccessToken())));
        QTest::qWait(200); // the library's first pages

        // The account: an e-mail link followed in the browser.
        AccountSessionInterface *session = store.accountSession();
        const auto signIn = startProbe(done(session->signInWithEmailLink(Address)));
        QVERIFY(QTest::qWaitFor([&] { return !account.links().isEmpty() || signIn->done; }, 10000));
        QVERIFY2(!account.links().isEmpty(), qPrintable(session->message().value_or(QString())));
        browser.visit(account.links().last().url);
        QVERIFY(finish(signIn));
        QVERIFY(session->signedIn());

        // The lock: an e-mail code for the address, a password set and changed, a wrong one, a check.
        SecurityStateInterface &security = store.securityState();
        QVERIFY(finish(startProbe(done(security.sendEmailCode(Address, QStringLiteral("Robin"))))));
        const std::optional<QString> code = emailJs.lastCodeFor(Address);
        QVERIFY(code && !code->isEmpty());
        secrets.insert(code->toUtf8());
        QVERIFY(security.verifyEmailCode(Address, *code));
        const auto set = startProbe(security.setPassword(FirstPassword));
        QVERIFY(finish(set, 60000));
        QVERIFY(*set->value);
        const auto changed = startProbe(security.changePassword(FirstPassword, SecondPassword));
        QVERIFY(finish(changed, 60000));
        QVERIFY(*changed->value);
        security.lockNow();
        QVERIFY(finish(startProbe(security.unlock(WrongPassword, false)), 60000));
        QVERIFY(finish(startProbe(security.unlock(SecondPassword, true)), 60000));
        QVERIFY(!security.isLocked());
        BreachedPasswordCheck breachCheck(clock);
        QVERIFY(finish(startProbe(breachCheck.breachedPasswordMessage(SecondPassword))));

        // An update check.
        QVERIFY(finish(startProbe(done(store.updateService().check()))));
        QCOMPARE(account.server().requestsTo(QStringLiteral("/storage/v1/object/public/updates/latest.json")).size(), 1);

        // What the fakes were sent, and what the app keeps sealed, are the secrets to look for.
        collectServer(spotifyAccounts.server(), secrets);
        collectServer(account.server(), secrets);
        collectServer(emailJs.server(), secrets);
        for (const FakeSpotifyWebApi::Request &request : spotifyApi.requests())
            collectRequest(request.query, request.body, request.header("authorization"), secrets);
        for (const QString &name : {SpotifyAccount::tokenFileName(), AccountSession::sessionFileName()}) {
            const std::optional<QString> sealed = store.folder().protectedFile(name).readText();
            QVERIFY2(sealed, qPrintable(name + QStringLiteral(" holds no sign-in")));
            boost::system::error_code error;
            const boost::json::value tokens = boost::json::parse(sealed->toStdString(), error);
            QVERIFY(!error);
            collectJson(tokens, QString(), secrets);
        }
        QList<QByteArray> wanted;
        for (const QByteArray &secret : std::as_const(secrets)) {
            if (secret.size() >= 6)
                wanted.append(secret);
        }
        QVERIFY2(wanted.size() >= 10, qPrintable(QStringLiteral("only %1 secrets were seen").arg(wanted.size())));

        // While it runs: the command lines.
        QList<Finding> found;
        for (const auto &[where, line] : commandLines())
            found += scan(where, line, wanted);

        // After it ended: every file it left, logs included, and the console.
        app->flushPendingSaves();
        app.reset();
        QTest::qWait(50);
        for (const QString &root : {appData.base(), QDir::tempPath() + QStringLiteral("/tallowen_audio")}) {
            QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                found += scan(QDir(appData.base()).relativeFilePath(path), fileBytes(path), wanted);
            }
        }
        {
            QMutexLocker lock(&ConsoleLog::mutex);
            found += scan(QStringLiteral("the console"), ConsoleLog::text, wanted);
        }
        QStringList report;
        for (const Finding &finding : std::as_const(found))
            report << finding.where + QStringLiteral(": ") + QString::fromUtf8(finding.form);
        QVERIFY2(found.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(SecretLeakTest)
#include "secret_leak_test.moc"
