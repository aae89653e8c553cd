/*
 * Drives the e-mail code and alert side of SecurityState against a fake e-mail service and a clock
 * that moves only when a test advances it, so expiry, resend waits and time stamps can be compared
 * exactly. Each test builds its own Codes, which points the environment at the fake service before
 * it creates the state. A code goes out through send(), is read back from the mail the service
 * received and returns through check(), which turns a refusal into its sentence. Code sends are
 * waited for, whereas alerts travel on their own, so tests poll for them.
 */
#include "account/email/email_code.h"
#include "account/email/email_code_error.h"
#include "account/security/security_state.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"

#include "support/fakes/emailjs/fake_email_js.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

constexpr qint64 Now = 1'700'000'000'000;
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;

// Already trimmed and in lower case, the form in which a pending or verified address is kept, so
// results compare with it directly.
const QString Address = QStringLiteral("someone@gmail.com");

// A task of no value as one that gives true, for TaskProbe.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    // An error thrown by the inner task leaves through co_await and reaches the probe; true is
    // given only after success.
    co_await std::move(task);
    co_return true;
}

// An unlocked app without a password (as during onboarding), the fake e-mail service and a clock.
struct Codes {
    Codes()
        : protector(std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
        , folder(appData.appFolder(), protector)
    {
        QDir().mkpath(appData.appFolder());
        // The address of the fake service is in the environment before the state exists, so the
        // state finds it whenever it reads the variable.
        mail.exportEnvironment();
        state = std::make_unique<SecurityState>(folder, clock);
    }
    // Waiting here turns the event loop, which lets pending alerts finish. After 10 seconds the
    // process is aborted rather than letting the state and clock be destroyed under a running
    // alert.
    ~Codes()
    {
        // Alerts still on their way use this clock.
        if (!QTest::qWaitFor([this] { return state->alertsInFlight() == 0; }, 10000))
            qFatal("an alert was still on its way when its clock went");
        // The variable belongs to the whole process and would otherwise still name this service
        // after it is gone.
        qunsetenv("TALLOWEN_EMAILJS_URL");
    }

    QString send(const QString &address)
    {
        QCoro::waitFor(state->sendEmailCode(address, QString()));
        return mail.lastCodeFor(address.trimmed().toLower()).value();
    }

    // The sentence of a failed check, or "" when the code was taken.
    QString check(const QString &address, const QString &code)
    {
        // A plain false would come back as the text "false", which no test expects, so the tests
        // also hold verifyEmailCode to throwing its refusals.
        try {
            return state->verifyEmailCode(address, code) ? QString() : QStringLiteral("false");
        } catch (const EmailCodeError &error) {
            return error.message();
        }
    }

    // Keeps the event loop turning until the send has ended, then gives the sentence of its
    // EmailCodeError. An empty result means that no error of that type was thrown.
    QString sendError(const QString &address)
    {
        const auto probe = startProbe(finished(state->sendEmailCode(address, QString())));
        while (!probe->done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const auto error = probe->errorAs<EmailCodeError>();
        return error ? error->message() : QString();
    }

    // Gives a well-formed code that is sure to be wrong: "123456", or "654321" if the real code
    // happens to be "123456".
    static QString otherThan(const QString &code) { return code == QLatin1String("123456") ? "654321" : "123456"; }

    // The order of these members matters. They are built from top to bottom, so appData and
    // protector are there when folder needs them, and destroyed from bottom to top, so state goes
    // before the clock and folder it was given.
    FakeEmailJs mail;
    TempAppData appData;
    std::shared_ptr<DataProtector> protector;
    AppDataFolder folder;
    ManualClock clock{Now};
    std::unique_ptr<SecurityState> state;
};

} // namespace

class EmailCodesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codesAreSixDigitsAndOnlyTheirDigestIsKept()
    {
        // The first digit is never 0, so codes run from 100000 to 999999.
        static const QRegularExpression sixDigits(QStringLiteral("^[1-9][0-9]{5}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString code = EmailCode::make();
            QVERIFY2(sixDigits.match(code).hasMatch(), qPrintable(code));
            seen.insert(code);
        }
        // Codes are random, so a repeat is possible and up to nine are let through. Among 900,000
        // codes even one repeat in 200 draws is rare, so a failure here points at the generator.
        QVERIFY(seen.size() > 190);

        Codes c;
        const QString code = c.send(QStringLiteral("  SomeOne@Gmail.com "));
        const PendingEmailCode pending = c.state->pendingCode().value();
        QCOMPARE(pending.address, Address);
        QCOMPARE(pending.salt.size(), 8);
        QCOMPARE(pending.tries, 0);
        QCOMPARE(pending.createdAtMs, Now);
        QVERIFY(!pending.hash.contains(code));
        // 32 bytes is the length of a SHA-256 digest. The next check repeats the digest from the
        // stored salt, which shows that salt and hash are enough to test a code later.
        QCOMPARE(QByteArray::fromBase64(pending.hash.toLatin1()).size(), 32);
        QCOMPARE(pending.hash, EmailCode::digest(pending.salt, code));
        QCOMPARE(c.mail.sent().first().parameter("email"), Address);
        // Nothing of the code is written anywhere.
        QVERIFY(!QFile::exists(c.folder.file(SecurityState::FileName)));
    }

    // The expected value is built with Qt's own hash, which fixes both the order, salt before
    // code, and the Base64 form that pending codes are stored in.
    void theDigestIsSha256OfSaltAndCode()
    {
        // SHA-256 of the bytes "saltsalt" followed by "123456".
        QCOMPARE(EmailCode::digest("saltsalt", QStringLiteral("123456")),
                 QString::fromLatin1(QCryptographicHash::hash("saltsalt123456", QCryptographicHash::Sha256).toBase64()));
    }

    void aRightCodeVerifiesTheAddress()
    {
        Codes c;
        const QString code = c.send(Address);
        // The wait must be running here, or its absence after the verification would prove
        // nothing. The second send further down happens at the same clock time and works only
        // because verifying ended the wait.
        QVERIFY(c.state->resendWaitMs());
        // Blanks around the address and the code, and capitals in the address, must not matter.
        QCOMPARE(c.check(QStringLiteral(" SOMEONE@gmail.com"), QStringLiteral("  ") + code + QStringLiteral("\t")), QString());
        QCOMPARE(c.state->verifiedEmail(), std::optional<QString>(Address));
        QVERIFY(c.state->codeVerified());
        QCOMPARE(c.state->lastCodeVerifiedAtMs(), std::optional<qint64>(Now));
        QCOMPARE(c.state->pendingCode().has_value(), false);
        QCOMPARE(c.state->recentActivity().first().kind, SecurityEvent::emailVerified);
        QCOMPARE(c.state->recentActivity().first().detail, Address);
        // After a verified code another may go at once.
        QCOMPARE(c.state->resendWaitMs(), std::optional<qint64>());
        // The code is used up.
        QCOMPARE(c.check(Address, code), QStringLiteral("Send a code first."));
        // Verifying the same address again logs nothing new.
        QCOMPARE(c.check(Address, c.send(Address)), QString());
        QCOMPARE(c.state->recentActivity().size(), 1);
    }

    // Qt Test runs a slot once for each row that the slot of the same name ending in _data adds;
    // QFETCH reads the columns by name.
    void expiry_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("9 minutes") << 9 * Minute << QString();
        // The limit itself is still inside: 600,000 ms after sending the code is taken, at 600,001
        // ms it is refused.
        QTest::newRow("exactly 10 minutes") << 10 * Minute << QString();
        QTest::newRow("10 minutes and 1 ms") << 10 * Minute + 1 << QStringLiteral("That code has run out. Send a new one.");
    }

    void expiry()
    {
        QFETCH(qint64, after);
        QFETCH(QString, sentence);
        Codes c;
        const QString code = c.send(Address);
        c.clock.advance(after);
        QCOMPARE(c.check(Address, code), sentence);
        // The check that finds a code expired also drops it, so the next one is told that there is
        // no code at all.
        if (!sentence.isEmpty())
            QCOMPARE(c.check(Address, code), QStringLiteral("Send a code first."));
    }

    // Five wrong codes count down from 4 tries left to none, but the code is still held after the
    // fifth. The sixth check therefore answers "Too many tries" even for the right code and drops
    // it, and the seventh finds nothing pending.
    void fiveTries()
    {
        Codes c;
        const QString code = c.send(Address);
        const QString wrong = Codes::otherThan(code);
        QCOMPARE(c.check(Address, wrong), QStringLiteral("That code isn’t right. 4 tries left."));
        QCOMPARE(c.check(Address, wrong), QStringLiteral("That code isn’t right. 3 tries left."));
        QCOMPARE(c.check(Address, wrong), QStringLiteral("That code isn’t right. 2 tries left."));
        QCOMPARE(c.check(Address, wrong), QStringLiteral("That code isn’t right. 1 try left."));
        QCOMPARE(c.check(Address, wrong), QStringLiteral("That code isn’t right. Send a new one."));
        QCOMPARE(c.check(Address, code), QStringLiteral("Too many tries. Send a new code."));
        QCOMPARE(c.check(Address, code), QStringLiteral("Send a code first."));
        QCOMPARE(c.state->verifiedEmail(), std::optional<QString>());
    }

    void aNewerCodeReplacesTheOlder()
    {
        Codes c;
        const QString first = c.send(Address);
        // Nothing was verified in between, so the second send has to come after the 60 s wait,
        // here by 1 ms.
        c.clock.advance(Minute + 1);
        const QString second = c.send(Address);
        QCOMPARE(c.state->pendingCode()->createdAtMs, Now + Minute + 1);
        // Two random codes can be equal, and then the older one would be right. Only the start of
        // the sentence is compared, as the number of tries left is not the point here.
        if (first != second)
            QVERIFY(c.check(Address, first).startsWith(QStringLiteral("That code isn’t right.")));
        QCOMPARE(c.check(Address, second), QString());
    }

    void aCodeOfAnotherAddress()
    {
        Codes c;
        const QString code = c.send(Address);
        QCOMPARE(c.check(QStringLiteral("other.person@gmail.com"), code), QStringLiteral("Send a code first."));
        // A check for another address does not count as a try, so it cannot use up the code of the
        // pending one.
        QCOMPARE(c.state->pendingCode()->tries, 0);
        QCOMPARE(c.check(Address, code), QString());
    }

    void resendWait()
    {
        Codes c;
        c.send(Address);
        QCOMPARE(c.state->resendWaitMs(), std::optional<qint64>(60 * Second));
        c.clock.advance(800); // 59.2 s left
        // The wait is rounded up to whole seconds: 60,000 - 800 = 59,200 ms gives 60. After 58,300
        // ms more, 900 ms are left and give 1, so a running wait is never shown as 0 s.
        QCOMPARE(c.sendError(QStringLiteral(" Someone@gmail.com")), QStringLiteral("Wait 60 s to send another code."));
        c.clock.advance(58 * Second + 300); // 0.9 s left
        QCOMPARE(c.sendError(Address), QStringLiteral("Wait 1 s to send another code."));
        // The two refused sends never reached the service.
        QCOMPARE(c.mail.sentCount(), 1);
        // Another address is not held back.
        c.send(QStringLiteral("other.person@gmail.com"));
        QCOMPARE(c.mail.sentCount(), 2);
        // Both waits are over now: the other address was mailed 61 s ago and Address 120.1 s ago.
        c.clock.advance(61 * Second);
        QCOMPARE(c.state->resendWaitMs(), std::optional<qint64>());
        c.send(Address);
        QCOMPARE(c.mail.sentCount(), 3);
    }

    void aFailedSendKeepsTheEarlierCode()
    {
        Codes c;
        const QString code = c.send(Address);
        // Two minutes is past the resend wait, so the refusal comes from the service, and still
        // within the ten minutes in which the first code is valid.
        c.clock.advance(2 * Minute);
        c.mail.setReply(429, "Too Many Requests");
        QCOMPARE(c.sendError(Address), QStringLiteral("Too many codes sent. Try again in a while."));
        // The old time stamp shows that a new code takes the place of the pending one only once
        // its mail has been accepted.
        QCOMPARE(c.state->pendingCode()->createdAtMs, Now);
        QCOMPARE(c.check(Address, code), QString());
    }

    void aVerifiedNewGmailFinishesTheChange()
    {
        Codes c;
        // The first verification only sets the address. It is the second, for a different one,
        // that counts as a change and alerts the earlier address.
        QCOMPARE(c.check(Address, c.send(Address)), QString());
        const QString next = QStringLiteral("new.address@gmail.com");
        QCOMPARE(c.check(next, c.send(QStringLiteral(" New.Address@gmail.com"))), QString());

        QCOMPARE(c.state->verifiedEmail(), std::optional<QString>(next));
        QCOMPARE(c.state->recentActivity().at(0).kind, SecurityEvent::emailChanged);
        QCOMPARE(c.state->recentActivity().at(0).detail, next);
        QCOMPARE(c.state->recentActivity().at(1).kind, SecurityEvent::emailVerified);
        // Two code mails and one alert. The check returns without waiting for the alert, hence the
        // polling.
        QTRY_COMPARE(c.mail.sentCount(), 3);
        const FakeEmailJs::Email alert = c.mail.sent().last();
        QCOMPARE(alert.parameter("email"), Address);
        QCOMPARE(alert.parameter("title"), QStringLiteral("Your Tallowen Gmail was changed"));
        QCOMPARE(alert.parameter("message"),
                 QStringLiteral("The Gmail for Tallowen on this computer was changed to new.address@gmail.com."));
        // Saved at once.
        const boost::json::value stored = readJsonFile(c.folder, SecurityState::FileName);
        // A pending code leaves no file behind, but a verified address is written before the check
        // returns.
        QCOMPARE(JsonFields::text(JsonFields::find(stored, "verified")), next);
    }

    void recordedEmailChanges_data()
    {
        QTest::addColumn<QString>("oldAddress");
        QTest::addColumn<QString>("newAddress");
        QTest::addColumn<QString>("alertedTo");
        // The alert goes to the old address exactly as it was given, with its blank and capitals;
        // only the comparison and the logged detail use the normalised form.
        QTest::newRow("another address") << " Old.One@gmail.com" << " New.One@Gmail.com " << " Old.One@gmail.com";
        QTest::newRow("same apart from case and blanks") << "same.one@gmail.com " << " Same.One@gmail.com" << "";
        QTest::newRow("no old address") << "  " << "new.one@gmail.com" << "";
    }

    void recordedEmailChanges()
    {
        QFETCH(QString, oldAddress);
        QFETCH(QString, newAddress);
        QFETCH(QString, alertedTo);
        Codes c;
        c.state->recordEmailChange(oldAddress, newAddress);
        QCOMPARE(c.state->recentActivity().first().kind, SecurityEvent::emailChanged);
        QCOMPARE(c.state->recentActivity().first().detail, newAddress.trimmed().toLower());
        // Recording a change logs it and may alert, but does not make the new address a verified
        // one.
        QCOMPARE(c.state->verifiedEmail(), std::optional<QString>());
        if (!alertedTo.isEmpty()) {
            QTRY_COMPARE(c.mail.sentCount(), 1);
            QCOMPARE(c.mail.sent().first().parameter("email"), alertedTo);
        } else {
            // A code e-mail after it is the first thing the service sees.
            c.send(Address);
            QCOMPARE(c.mail.sent().first().templateId, QStringLiteral("template_h4r8v1z"));
        }
    }

    void alertsNeverFail()
    {
        Codes c;
        c.state->sendAlert(QStringLiteral("t"), QStringLiteral("m")); // no verified Gmail: nothing
        c.mail.setReply(500, "down");
        c.state->sendAlert(QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("someone@gmail.com"));
        // The request count includes refused mails, which sentCount() leaves out. The first alert
        // has to arrive before the reply changes, or it could be answered with 200 and be counted
        // as sent.
        QTRY_COMPARE(c.mail.server().requestCount(FakeEmailJs::sendPath()), 1);
        c.mail.setReply(200, "OK");
        c.state->sendAlert(QStringLiteral("t2"), QStringLiteral("m2"), QStringLiteral("someone@gmail.com"));
        QTRY_COMPARE(c.mail.sentCount(), 1);
        QCOMPARE(c.mail.sent().first().parameter("title"), QStringLiteral("t2"));
    }
};

QTEST_GUILESS_MAIN(EmailCodesTest)
#include "email_codes_test.moc"
