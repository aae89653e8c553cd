/*
 * Checks what EmailSender puts into a request, how it words a refusal and which error a caller
 * gets when the network fails. Requests go to a local fake service, a closed port or a server that
 * never answers. Sends that should succeed are simply waited for, while failing ones run in a
 * probe that keeps the error, so that its type and sentence can be looked at afterwards. Times in
 * the mails come from a manual clock and are local times, so the time zone is fixed before the
 * first test runs.
 */
#include "account/email/email_code_error.h"
#include "account/email/email_sender.h"
#include "core/net/http_error.h"
#include "support/manual_clock.h"

#include "support/fakes/emailjs/fake_email_js.h"
#include "support/queued_work.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QTcpServer>
#include <QTest>

#include <ctime>

namespace {

// 14 Nov 2023, 22:13:20 UTC; the tests run with TZ=UTC.
constexpr qint64 Now = 1'700'000'000'000;

// Replaces only the base address and leaves the service, template and user ids as
// fromEnvironment() gives them. No variable has to be set and removed again around a test.
EmailSettings settingsFor(const QUrl &base)
{
    EmailSettings settings = EmailSettings::fromEnvironment();
    settings.base = base;
    return settings;
}

// Parameters is a sequence of pairs, so the list shows the order of the keys as well as their
// presence.
QStringList keysOf(const EmailSender::Parameters &parameters)
{
    QStringList keys;
    for (const auto &[key, value] : parameters)
        keys.append(key);
    return keys;
}

// A task of no value as one that gives true, for TaskProbe.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    // A failed send throws here, and the error goes on to the probe in place of the value.
    co_await std::move(task);
    co_return true;
}

} // namespace

class EmailSenderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected 22:13 and 22:23 are right only in UTC. tzset() makes the C library take up
        // the changed variable.
        qputenv("TZ", "UTC");
        tzset();
    }

    void codeEmailCarriesTheBodyInOrder()
    {
        FakeEmailJs service;
        ManualClock clock(Now);
        const EmailSender sender(settingsFor(service.baseUrl()), clock);
        QCoro::waitFor(sender.sendCodeEmail(QStringLiteral("482913"), QString(), QStringLiteral("someone@gmail.com")));

        QCOMPARE(service.sentCount(), 1);
        const FakeEmailJs::Email email = service.sent().first();
        // The lists compare in order, so moving a field in the body fails here even if its content
        // stays the same.
        QCOMPARE(email.keys, (QStringList{"service_id", "template_id", "user_id", "template_params"}));
        QCOMPARE(email.serviceId, QStringLiteral("service_p0x3k5w"));
        QCOMPARE(email.templateId, QStringLiteral("template_h4r8v1z"));
        QCOMPARE(email.userId, QStringLiteral("Rk4nVt8Wq2Yh6Zs9M"));
        // The time is the end of the code's ten minutes, not the moment of sending: 22:13:20 plus
        // 10 minutes is 22:23:20, shown without seconds. Address and code each go out under two
        // names, and an empty user name becomes "there".
        const EmailSender::Parameters expected = {
            {"email", "someone@gmail.com"}, {"to_email", "someone@gmail.com"}, {"passcode", "482913"},
            {"code", "482913"},             {"time", "22:23"},                 {"user_name", "there"},
            {"minutes", "10"},
        };
        QCOMPARE(email.parameters, expected);

        const FakeServer::Request request = service.server().requestsTo(FakeEmailJs::sendPath()).first();
        QCOMPARE(request.method, QByteArray("POST"));
        // Only the start is compared, so that a charset after the media type is allowed.
        QVERIFY(request.header("content-type").startsWith("application/json"));
    }

    void alertEmailCarriesTheBodyInOrder()
    {
        FakeEmailJs service;
        ManualClock clock(Now);
        const EmailSender sender(settingsFor(service.baseUrl()), clock);
        // The message comes before the title in the arguments but after it in the body. Both are
        // strings, so a swap would compile and show only in this comparison.
        QCoro::waitFor(sender.sendAlertEmail(QStringLiteral("The message."), QStringLiteral("The title"),
                                             QStringLiteral("Old.Address@gmail.com ")));

        const FakeEmailJs::Email email = service.sent().first();
        QCOMPARE(email.templateId, QStringLiteral("template_b6m2q9t"));
        // The address goes out as given, with its capitals and trailing blank. Unlike in a code
        // mail, the time is the present moment, 22:13, with the date.
        const EmailSender::Parameters expected = {
            {"email", "Old.Address@gmail.com "},
            {"title", "The title"},
            {"message", "The message."},
            {"time", "14 Nov 2023, 22:13"},
        };
        QCOMPARE(email.parameters, expected);
    }

    void userNameIsSentWhenGiven()
    {
        ManualClock clock(Now);
        // Nothing is sent to this address; codeParameters() only builds the list.
        const EmailSender sender(settingsFor(QUrl("http://127.0.0.1:1")), clock);
        const auto parameters = sender.codeParameters("100000", "Mira", "a@gmail.com");
        QCOMPARE(keysOf(parameters), (QStringList{"email", "to_email", "passcode", "code", "time", "user_name", "minutes"}));
        // Index 5 is user_name in the order checked just above.
        QCOMPARE(parameters.at(5).second, QStringLiteral("Mira"));
    }

    void times_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("alert");
        // Hours and minutes are padded to two digits but the day is not: 7:04 on 5 January gives
        // "07:04" and "5 Jan 2026".
        QTest::newRow("leading zeros") << QDateTime(QDate(2026, 1, 5), QTime(7, 4)) << "07:04" << "5 Jan 2026, 07:04";
        // Seconds are cut off, not rounded, so 00:00:59 stays 00:00.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0, 59)) << "00:00" << "31 Dec 2026, 00:00";
        QTest::newRow("evening") << QDateTime(QDate(2024, 5, 19), QTime(23, 59)) << "23:59" << "19 May 2024, 23:59";
    }

    void times()
    {
        QFETCH(QDateTime, local);
        QFETCH(QString, clock);
        QFETCH(QString, alert);
        QCOMPARE(EmailSender::formatClock(local), clock);
        QCOMPARE(EmailSender::formatAlertTime(local), alert);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");
        const QString nonBrowser = QStringLiteral(
            "Email codes are switched off for apps in EmailJS (Account → Security → allow non-browser apps).");
        const QString privateKey =
            QStringLiteral("Email codes need “Use Private Key” switched off in EmailJS (Account → Security).");
        const QString other = QStringLiteral("Couldn’t send the code. Try again.");
        // Status 429 decides on its own: the body is the non-browser text, yet the sentence is the
        // one about too many codes.
        QTest::newRow("429") << 429 << QByteArray("API calls are disabled for non-browser applications")
                             << QStringLiteral("Too many codes sent. Try again in a while.");
        QTest::newRow("strict mode") << 403 << QByteArray("API calls in Strict Mode need the private key") << privateKey;
        // A body that matches both texts gets the private key sentence, so strict mode has to be
        // looked for first. The capitals show that case is ignored.
        QTest::newRow("strict mode before non-browser")
            << 403 << QByteArray("STRICT MODE; also non-browser") << privateKey;
        QTest::newRow("non-browser") << 403 << QByteArray("API calls are disabled for non-browser applications")
                                     << nonBrowser;
        QTest::newRow("other 400") << 400 << QByteArray("The template ID is invalid") << other;
        QTest::newRow("500 empty") << 500 << QByteArray() << other;
        // Only 200 counts as sent; any other status, even another 2xx, is a refusal.
        QTest::newRow("201 is not 200") << 201 << QByteArray("OK") << other;
    }

    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, sentence);
        // The wording is tested directly first, then through a real send, which shows that status
        // and body arrive there unchanged.
        QCOMPARE(EmailSender::refusalMessage(status, body), sentence);

        FakeEmailJs service;
        service.setReply(status, body);
        ManualClock clock(Now);
        const EmailSender sender(settingsFor(service.baseUrl()), clock);
        const auto probe = startProbe(finished(sender.sendAlertEmail("m", "t", "a@gmail.com")));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->errorAs<EmailCodeError>().value().message(), sentence);
        QCOMPARE(service.sentCount(), 0);
    }

    void aClosedPortIsNoInternet()
    {
        // Listening for a moment lets the system pick a free port. Once it is closed again,
        // connecting to it is refused at once.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ManualClock clock(Now);
        const EmailSender sender(settingsFor(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port))), clock);
        const auto probe = startProbe(finished(sender.sendAlertEmail("m", "t", "a@gmail.com")));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->errorAs<EmailCodeError>().value().message(), QStringLiteral("No internet connection. Try again."));
    }

    void aHugeAnswerCannotBeRead()
    {
        FakeEmailJs service;
        // By its status alone this answer would give "Couldn’t send the code". The different
        // sentence shows that the 204,800 bytes of body, too many to be read, decide instead.
        service.setReply(400, QByteArray(200 * 1024, 'x'));
        ManualClock clock(Now);
        const EmailSender sender(settingsFor(service.baseUrl()), clock);
        const auto probe = startProbe(finished(sender.sendAlertEmail("m", "t", "a@gmail.com")));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->errorAs<EmailCodeError>().value().message(),
                 QStringLiteral("Couldn’t reach the email service. Try again."));
    }

    void aSilentServiceTimesOutPlainly()
    {
        StallServer stall{StallServer::Mode::NeverAnswer};
        ManualClock clock(Now);
        // The path is removed because the sender adds its own to the base.
        const EmailSender sender(settingsFor(stall.url().adjusted(QUrl::RemovePath)), clock);
        const auto probe = startProbe(finished(sender.sendAlertEmail("m", "t", "a@gmail.com")));
        QTRY_COMPARE(stall.connectionCount(), 1);
        // The request has gone out and waits for its answer (the connect time-out is shorter).
        QTRY_COMPARE(clock.nextDueMs() - clock.nowMs(), EmailSender::ResponseTimeoutMs);
        // One millisecond before the limit nothing may have ended. The queued work is run first so
        // that a time-out firing too early would show.
        clock.advance(EmailSender::ResponseTimeoutMs - 1);
        runQueuedWork();
        QVERIFY(!probe->done);
        clock.advance(EmailSender::ResponseTimeoutMs + 1);
        QTRY_VERIFY(probe->done);
        // A time-out reaches the caller as an HttpError, unlike a refusal or a closed port, so a
        // caller has to handle both types.
        QVERIFY(!probe->errorAs<EmailCodeError>());
        QCOMPARE(probe->errorAs<HttpError>().value().kind(), HttpError::Kind::Timeout);
        // After giving up, the sender must also let go of the connection.
        QTRY_COMPARE(stall.openConnections(), 0);
    }

    void addressOfTheServiceComesFromTheEnvironment()
    {
        FakeEmailJs service;
        service.exportEnvironment();
        const EmailSettings settings = EmailSettings::fromEnvironment();
        // The settings read before this keep their address, which shows that they are a copy and
        // do not follow the environment. With the variable gone, the next read falls back to the
        // public service.
        qunsetenv("TALLOWEN_EMAILJS_URL");
        QCOMPARE(settings.sendUrl(), service.baseUrl().resolved(QUrl("/api/v1.0/email/send")));
        QCOMPARE(EmailSettings::fromEnvironment().sendUrl(), QUrl("https://api.emailjs.com/api/v1.0/email/send"));
    }
};

QTEST_GUILESS_MAIN(EmailSenderTest)
#include "email_sender_test.moc"
