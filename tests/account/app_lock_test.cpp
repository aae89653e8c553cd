#include "account/email/email_code_error.h"
#include "account/security/account_sign_out.h"
#include "account/security/key_derivation.h"
#include "account/security/security_state.h"
#include "account/security/sign_out_everywhere.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "support/manual_clock.h"
#include "platform/protect/data_protector.h"

#include "support/fakes/emailjs/fake_email_js.h"
#include "support/lock_rig.h"
#include "support/task_probe.h"
#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

constexpr qint64 Now = 1'700'000'000'000;
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;
constexpr qint64 Day = 24 * 3600 * Second;

const QString Password = QStringLiteral("correct horse 7");
const QString Wrong = QStringLiteral("wrong horse 7");
const QString Gmail = QStringLiteral("someone@gmail.com");

boost::json::object passwordFile(bool twoStep = false)
{
    return LockRig::lockFile(Password, Gmail, twoStep);
}

// An app data folder with a stored password, the fake e-mail service and a manual clock.
struct Lock {
    explicit Lock(bool twoStep = false)
        : protector(std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}))
        , folder(appData.appFolder(), protector)
    {
        QDir().mkpath(appData.appFolder());
        mail.exportEnvironment();
        writeJsonFile(folder, SecurityState::FileName, passwordFile(twoStep));
        restart();
    }
    ~Lock()
    {
        // Alerts still on their way use this clock.
        if (!QTest::qWaitFor([this] { return !state || state->alertsInFlight() == 0; }, 10000))
            qFatal("an alert was still on its way when its clock went");
        qunsetenv("TALLOWEN_EMAILJS_URL");
    }

    // A new process on the same files.
    void restart() { state = std::make_unique<SecurityState>(folder, clock); }

    UnlockResult unlock(const QString &password, bool remember = false)
    {
        return QCoro::waitFor(state->unlock(password, remember));
    }

    // Mails a code to `address` and gives it as the user would read it.
    QString mailCode(const QString &address)
    {
        QCoro::waitFor(state->sendEmailCode(address, QString()));
        return mail.lastCodeFor(address.trimmed().toLower()).value();
    }

    QList<SecurityEvent> kinds() const
    {
        QList<SecurityEvent> kinds;
        for (const ActivityEntry &entry : state->recentActivity())
            kinds.append(entry.kind);
        return kinds;
    }

    int alertsTo(const QString &address) const
    {
        int count = 0;
        for (const FakeEmailJs::Email &email : mail.sent()) {
            if (email.templateId == QStringLiteral("template_b6m2q9t") && email.parameter("email") == address)
                ++count;
        }
        return count;
    }

    FakeEmailJs mail;
    TempAppData appData;
    std::shared_ptr<DataProtector> protector;
    AppDataFolder folder;
    ManualClock clock{Now};
    std::unique_ptr<SecurityState> state;
};

class FakeAccountSignOut : public AccountSignOut
{
public:
    QCoro::Task<std::optional<QString>> signOutConfirmed() override
    {
        ++calls;
        lockedWhenAsked = lock && lock->isLocked();
        co_return failure;
    }
    std::optional<QString> failure;
    int calls = 0;
    // The app lock, to see whether it was already locked when the server was asked.
    const SecurityState *lock = nullptr;
    bool lockedWhenAsked = false;
};

QCoro::Task<void> shutDown(int *calls)
{
    ++*calls;
    co_return;
}

// A task of no value as one that gives true, for TaskProbe.
QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

} // namespace

class AppLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row types `count` wrong passwords in a row, each one after any earlier wait has run out,
    // optionally restarting the app before the last; it then looks at the last answer.
    void waitLadder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<UnlockResult>("result");
        QTest::addColumn<qint64>("wait");
        QTest::addColumn<qint64>("triesLeft");
        for (const bool restart : {false, true}) {
            const char *suffix = restart ? " after a restart" : "";
            const auto row = [&](int count, UnlockResult result, qint64 wait, qint64 triesLeft) {
                QTest::addRow("%d wrong%s", count, suffix) << count << restart << result << wait << triesLeft;
            };
            row(1, UnlockResult::wrong, 0, 4);
            row(4, UnlockResult::wrong, 0, 1);
            row(5, UnlockResult::wait, 30 * Second, 3);
            row(6, UnlockResult::wrong, 0, 2);
            row(7, UnlockResult::wrong, 0, 1);
            row(8, UnlockResult::wait, 5 * Minute, 2);
            row(9, UnlockResult::wrong, 0, 1);
            row(10, UnlockResult::wait, 15 * Minute, 1);
            row(11, UnlockResult::wait, 15 * Minute, 1);
            row(14, UnlockResult::wait, 15 * Minute, 1);
        }
    }

    void waitLadder()
    {
        QFETCH(int, count);
        QFETCH(bool, restart);
        QFETCH(UnlockResult, result);
        QFETCH(qint64, wait);
        QFETCH(qint64, triesLeft);

        Lock lock;
        UnlockResult last = UnlockResult::ok;
        for (int i = 1; i <= count; ++i) {
            if (const auto left = lock.state->remainingWaitMs())
                lock.clock.advance(*left + 1);
            if (restart && i == count)
                lock.restart();
            last = lock.unlock(Wrong);
        }
        QCOMPARE(last, result);
        QCOMPARE(lock.state->failedCount(), qint64(count));
        QCOMPARE(lock.state->remainingWaitMs().value_or(0), wait);
        QCOMPARE(lock.state->triesBeforeWait(), triesLeft);
        QVERIFY(lock.state->isLocked());
        // The count and the wait survive a restart too.
        lock.restart();
        QCOMPARE(lock.state->failedCount(), qint64(count));
        QCOMPARE(lock.state->remainingWaitMs().value_or(0), wait);
    }

    void triesBeforeWait_data()
    {
        QTest::addColumn<int>("failed");
        QTest::addColumn<qint64>("left");
        const QList<std::pair<int, qint64>> rows = {{0, 5}, {4, 1}, {5, 3}, {7, 1}, {8, 2}, {9, 1}, {10, 1}, {25, 1}};
        for (const auto &[failed, left] : rows)
            QTest::addRow("%d failed", failed) << failed << left;
    }

    void triesBeforeWait()
    {
        QFETCH(int, failed);
        QFETCH(qint64, left);
        Lock lock;
        boost::json::object file = passwordFile();
        file["failed"] = failed;
        writeJsonFile(lock.folder, SecurityState::FileName, file);
        lock.restart();
        QCOMPARE(lock.state->triesBeforeWait(), left);
    }

    void theFifthWrongTryLocksOutOnceWithOneAlert()
    {
        Lock lock;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lock.unlock(Wrong), UnlockResult::wrong);
        QCOMPARE(lock.unlock(Wrong), UnlockResult::wait);
        QCOMPARE(lock.kinds().mid(0, 2), (QList<SecurityEvent>{SecurityEvent::lockedOut, SecurityEvent::wrongPassword}));
        QTRY_COMPARE(lock.alertsTo(Gmail), 1);
        const FakeEmailJs::Email alert = lock.mail.sent().first();
        QCOMPARE(alert.parameter("title"), QStringLiteral("Someone tried to open your Tallowen"));
        QCOMPARE(alert.parameter("message"),
                 QStringLiteral("The wrong password was typed 5 times in a row on the lock screen, so Tallowen is "
                                "making them wait."));

        // During the wait even the right password is not looked at, and nothing is counted.
        lock.clock.advance(29 * Second);
        QCOMPARE(lock.unlock(Wrong), UnlockResult::wait);
        QCOMPARE(lock.unlock(Password), UnlockResult::wait);
        QCOMPARE(lock.state->failedCount(), qint64(5));
        QCOMPARE(lock.kinds().count(SecurityEvent::wrongPassword), 5);

        // No alert at 8 or 10.
        for (int i = 6; i <= 10; ++i) {
            if (const auto left = lock.state->remainingWaitMs())
                lock.clock.advance(*left + 1);
            lock.unlock(Wrong);
        }
        QCOMPARE(lock.kinds().count(SecurityEvent::lockedOut), 1);
        lock.clock.advance(15 * Minute + 1);
        QCOMPARE(lock.unlock(Password), UnlockResult::ok);
        QCOMPARE(lock.alertsTo(Gmail), 1);
    }

    // Setting the clock back (or a machine booting with a wrong clock) must not stretch a wait:
    // it is never longer than the longest step, and it runs down from there.
    void aClockSetBackDoesNotStretchTheWait_data()
    {
        QTest::addColumn<int>("wrongTries");
        QTest::addColumn<bool>("restart");
        QTest::newRow("30 s wait, running") << 5 << false;
        QTest::newRow("15 minute wait, after a restart") << 10 << true;
    }

    void aClockSetBackDoesNotStretchTheWait()
    {
        QFETCH(int, wrongTries);
        QFETCH(bool, restart);
        Lock lock;
        for (int i = 1; i <= wrongTries; ++i) {
            if (const auto left = lock.state->remainingWaitMs())
                lock.clock.advance(*left + 1);
            lock.unlock(Wrong);
        }
        QVERIFY(lock.state->remainingWaitMs());
        lock.clock.setNow(lock.clock.nowMs() - 365 * Day);
        if (restart)
            lock.restart();
        QCOMPARE(lock.state->remainingWaitMs(), std::optional<qint64>(15 * Minute));
        QCOMPARE(lock.unlock(Password), UnlockResult::wait);
        lock.clock.advance(10 * Minute);
        QCOMPARE(lock.state->remainingWaitMs(), std::optional<qint64>(5 * Minute));
        lock.clock.advance(5 * Minute + 1);
        QCOMPARE(lock.state->remainingWaitMs(), std::optional<qint64>());
        QCOMPARE(lock.unlock(Password), UnlockResult::ok);
    }

    void aRightPasswordResetsTheCount_data()
    {
        QTest::addColumn<bool>("twoStep");
        QTest::addColumn<UnlockResult>("result");
        QTest::newRow("unlocks") << false << UnlockResult::ok;
        QTest::newRow("asks for a code") << true << UnlockResult::needsCode;
    }

    void aRightPasswordResetsTheCount()
    {
        QFETCH(bool, twoStep);
        QFETCH(UnlockResult, result);
        Lock lock(twoStep);
        for (int i = 0; i < 5; ++i)
            lock.unlock(Wrong);
        lock.clock.advance(31 * Second);
        QCOMPARE(lock.unlock(Password), result);
        QCOMPARE(lock.state->failedCount(), qint64(0));
        QCOMPARE(lock.state->waitUntilMs(), std::optional<qint64>());
        QCOMPARE(lock.state->isLocked(), twoStep);
        lock.restart();
        QCOMPARE(lock.state->failedCount(), qint64(0));
    }

    void parallelTriesTakeTurns()
    {
        Lock lock;
        for (int i = 0; i < 3; ++i)
            lock.unlock(Wrong);
        // Six tries at once: the 4th and 5th wrong ones are checked, the 5th starts the wait, and
        // the rest (the right one among them) meet the wait.
        QList<std::shared_ptr<TaskProbe<UnlockResult>>> probes;
        for (const QString &typed : {Wrong, Wrong, Password, Wrong, Password, Wrong})
            probes.append(startProbe(lock.state->unlock(typed, false)));
        QTRY_VERIFY(std::all_of(probes.cbegin(), probes.cend(), [](const auto &probe) { return probe->done; }));
        QList<UnlockResult> results;
        for (const auto &probe : probes)
            results.append(*probe->value);
        QCOMPARE(results, (QList<UnlockResult>{UnlockResult::wrong, UnlockResult::wait, UnlockResult::wait,
                                              UnlockResult::wait, UnlockResult::wait, UnlockResult::wait}));
        QCOMPARE(lock.state->failedCount(), qint64(5));
        QVERIFY(lock.state->isLocked());
    }

    void parallelTriesAreCountedInOrder()
    {
        Lock lock;
        QList<std::shared_ptr<TaskProbe<UnlockResult>>> probes;
        for (const QString &typed : {Wrong, Wrong, Password, Wrong})
            probes.append(startProbe(lock.state->unlock(typed, false)));
        QTRY_VERIFY(probes.last()->done);
        QList<UnlockResult> results;
        for (const auto &probe : probes)
            results.append(*probe->value);
        QCOMPARE(results, (QList<UnlockResult>{UnlockResult::wrong, UnlockResult::wrong, UnlockResult::ok,
                                              UnlockResult::wrong}));
        QCOMPARE(lock.state->failedCount(), qint64(1));
    }

    void rememberedPc_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("locked");
        QTest::newRow("a day later") << Day << false;
        QTest::newRow("just before 30 days") << 30 * Day - 1 << false;
        QTest::newRow("at 30 days") << 30 * Day << true;
        QTest::newRow("later") << 31 * Day << true;
    }

    void rememberedPc()
    {
        QFETCH(qint64, later);
        QFETCH(bool, locked);
        Lock lock;
        QCOMPARE(lock.unlock(Password, true), UnlockResult::ok);
        QCOMPARE(lock.state->rememberUntilMs(), std::optional<qint64>(Now + 30 * Day));
        QCOMPARE(lock.state->recentActivity().first().detail, QStringLiteral("remembered for 30 days"));
        lock.clock.advance(later);
        QCOMPARE(lock.state->isPcRemembered(), !locked);
        lock.restart();
        QCOMPARE(lock.state->isLocked(), locked);
    }

    void unlockingWithoutRememberingForgetsThePc()
    {
        Lock lock;
        lock.unlock(Password, true);
        lock.state->lockNow();
        QVERIFY(lock.state->isLocked());
        QCOMPARE(lock.state->rememberUntilMs(), std::optional<qint64>());
        lock.unlock(Password, true);
        QCOMPARE(lock.unlock(Password, false), UnlockResult::ok);
        QCOMPARE(lock.state->rememberUntilMs(), std::optional<qint64>());
        QCOMPARE(lock.state->recentActivity().first().detail, QString());
        lock.restart();
        QVERIFY(lock.state->isLocked());
    }

    void twoStepSignIn()
    {
        Lock lock(true);
        QCOMPARE(lock.unlock(Password, true), UnlockResult::needsCode);
        QVERIFY(lock.state->isLocked());
        QVERIFY(!lock.state->acceptSignInCode());
        const QString code = lock.mailCode(Gmail);
        lock.clock.advance(3 * Minute);
        QVERIFY(lock.state->verifyEmailCode(Gmail, code));
        QVERIFY(lock.state->acceptSignInCode());
        QVERIFY(!lock.state->isLocked());
        QCOMPARE(lock.state->recentActivity().first().kind, SecurityEvent::signInCode);
        QCOMPARE(lock.state->recentActivity().first().detail, QStringLiteral("remembered for 30 days"));
        QCOMPARE(lock.state->rememberUntilMs(), std::optional<qint64>(Now + 3 * Minute + 30 * Day));
    }

    void twoStepCodesThatDoNotCount_data()
    {
        QTest::addColumn<bool>("codeFirst");
        QTest::addColumn<qint64>("acceptAfter");
        QTest::newRow("verified before the password") << true << Minute;
        QTest::newRow("accepted more than 10 minutes after the password") << false << 10 * Minute + 1;
    }

    void twoStepCodesThatDoNotCount()
    {
        QFETCH(bool, codeFirst);
        QFETCH(qint64, acceptAfter);
        Lock lock(true);
        if (codeFirst) {
            QVERIFY(lock.state->verifyEmailCode(Gmail, lock.mailCode(Gmail)));
            lock.clock.advance(Second);
            QCOMPARE(lock.unlock(Password), UnlockResult::needsCode);
            lock.clock.advance(acceptAfter);
        } else {
            QCOMPARE(lock.unlock(Password), UnlockResult::needsCode);
            const QString code = lock.mailCode(Gmail);
            lock.clock.advance(Minute);
            QVERIFY(lock.state->verifyEmailCode(Gmail, code));
            lock.clock.advance(acceptAfter - Minute);
        }
        QVERIFY(!lock.state->acceptSignInCode());
        QVERIFY(lock.state->isLocked());
    }

    void theLockedAppMailsCodesOnlyToTheVerifiedGmail()
    {
        Lock lock(true);
        QCOMPARE(lock.unlock(Password), UnlockResult::needsCode);
        const auto probe = startProbe(finished(lock.state->sendEmailCode(QStringLiteral("other.person@gmail.com"), QString())));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->errorAs<EmailCodeError>().value().message(), QStringLiteral("Codes go only to your verified Gmail."));
        QCOMPARE(lock.mail.sentCount(), 0);

        QCoro::waitFor(lock.state->sendCodeToVerifiedEmail(QStringLiteral("Mira")));
        QCOMPARE(lock.mail.sent().first().parameter("email"), Gmail);
        QCOMPARE(lock.mail.sent().first().parameter("user_name"), QStringLiteral("Mira"));
    }

    void aCodeForAnotherAddressDoesNotOpenTheLock()
    {
        Lock lock;
        lock.unlock(Password);
        // Sent while the app was open (a dialog left open, say), typed on the lock screen.
        const QString other = QStringLiteral("other.person@gmail.com");
        const QString code = lock.mailCode(other);
        lock.state->lockNow();
        QVERIFY_THROWS_EXCEPTION(EmailCodeError, lock.state->verifyEmailCode(other, code));
        QCOMPARE(lock.state->verifiedEmail(), std::optional<QString>(Gmail));
        QVERIFY(!QCoro::waitFor(lock.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY(lock.state->isLocked());
    }

    // A code proved while the app was open (a Gmail change, say) says nothing about whoever sits
    // at the locked app later: every lock forgets it, and only a code sent and verified on the
    // lock screen resets the password.
    void aCodeVerifiedBeforeTheLockDoesNotReset_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("lock now") << "lockNow";
        QTest::newRow("sign out everywhere") << "signOutEverywhere";
    }

    void aCodeVerifiedBeforeTheLockDoesNotReset()
    {
        QFETCH(QString, lock);
        Lock app;
        QCOMPARE(app.unlock(Password), UnlockResult::ok);
        QVERIFY(app.state->verifyEmailCode(Gmail, app.mailCode(Gmail)));
        // A second code, sent while open and still pending, is of no use after the lock either.
        app.clock.advance(61 * Second);
        const QString pending = app.mailCode(Gmail);
        if (lock == QLatin1String("lockNow"))
            app.state->lockNow();
        else
            app.state->signOutEverywhere();
        QVERIFY(app.state->isLocked());
        QVERIFY(!QCoro::waitFor(app.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY_THROWS_EXCEPTION(EmailCodeError, app.state->verifyEmailCode(Gmail, pending));
        QVERIFY(!QCoro::waitFor(app.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY(app.state->isLocked());
        QCOMPARE(app.unlock(QStringLiteral("new horse 8")), UnlockResult::wrong);

        // A code sent and verified on the lock screen does.
        app.clock.advance(61 * Second);
        QVERIFY(app.state->verifyEmailCode(Gmail, app.mailCode(Gmail)));
        QVERIFY(QCoro::waitFor(app.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY(!app.state->isLocked());
    }

    void resetNeedsAFreshCodeForTheVerifiedGmail()
    {
        Lock lock;
        const QString next = QStringLiteral("new horse 8");
        QVERIFY(!QCoro::waitFor(lock.state->setPassword(next, PasswordChange::reset)));
        QVERIFY(!QCoro::waitFor(lock.state->resetPassword(next)));

        const QString stale = lock.mailCode(Gmail);
        QVERIFY(lock.state->verifyEmailCode(Gmail, stale));
        lock.clock.advance(10 * Minute + 1);
        QVERIFY(!QCoro::waitFor(lock.state->resetPassword(next)));
        QVERIFY(lock.state->isLocked());

        const QString fresh = lock.mailCode(Gmail);
        QVERIFY(lock.state->verifyEmailCode(Gmail, fresh));
        lock.clock.advance(10 * Minute);
        const std::optional<QString> guard = lock.state->guard();
        QVERIFY(QCoro::waitFor(lock.state->resetPassword(next)));
        QVERIFY(!lock.state->isLocked());
        QCOMPARE(lock.state->guard(), guard);
        QCOMPARE(lock.state->iterations(), KeyDerivation::DefaultIterations);
        QCOMPARE(lock.state->recentActivity().first().kind, SecurityEvent::passwordReset);
        QTRY_COMPARE(lock.alertsTo(Gmail), 1);
        QCOMPARE(lock.mail.sent().last().parameter("title"), QStringLiteral("Your Tallowen password was reset"));

        // One code, one reset.
        QVERIFY(!QCoro::waitFor(lock.state->resetPassword(QStringLiteral("third horse 9"))));
        lock.state->lockNow();
        QCOMPARE(lock.unlock(next), UnlockResult::ok);
    }

    void newPasswordsKeepTheGuardAndEndAPendingSignIn()
    {
        Lock lock(true);
        QCOMPARE(lock.unlock(Password), UnlockResult::needsCode);
        QVERIFY(!QCoro::waitFor(lock.state->changePassword(Password, QStringLiteral("new horse 8"))));
        lock.state->cancelTwoStep();
        QVERIFY(lock.state->verifyEmailCode(Gmail, lock.mailCode(Gmail)));
        QCOMPARE(lock.unlock(Password), UnlockResult::needsCode);
        QVERIFY(lock.state->verifyEmailCode(Gmail, lock.mailCode(Gmail)));
        QVERIFY(lock.state->acceptSignInCode());

        const std::optional<QString> guard = lock.state->guard();
        QVERIFY(!QCoro::waitFor(lock.state->changePassword(Wrong, QStringLiteral("new horse 8"))));
        QVERIFY(QCoro::waitFor(lock.state->changePassword(Password, QStringLiteral("new horse 8"))));
        QCOMPARE(lock.state->guard(), guard);
        QCOMPARE(lock.state->twoStepPendingSinceMs(), std::optional<qint64>());
        QCOMPARE(lock.state->recentActivity().first().kind, SecurityEvent::passwordChanged);
        QTRY_COMPARE(lock.alertsTo(Gmail), 1);
        QCOMPARE(lock.mail.sent().last().parameter("title"), QStringLiteral("Your Tallowen password was changed"));
        lock.state->lockNow();
        QCOMPARE(lock.unlock(QStringLiteral("new horse 8")), UnlockResult::needsCode);
    }

    void smallOperations()
    {
        Lock lock;
        // Locked: the password cannot be tested or turned off past the waits.
        QVERIFY(!QCoro::waitFor(lock.state->turnOffTwoStep(Password)));
        lock.unlock(Password);
        QVERIFY(lock.state->turnOnTwoStep());
        QVERIFY(!QCoro::waitFor(lock.state->turnOffTwoStep(Wrong)));
        QVERIFY(QCoro::waitFor(lock.state->turnOffTwoStep(Password)));
        QCOMPARE(lock.kinds().mid(0, 2), (QList<SecurityEvent>{SecurityEvent::twoStepOff, SecurityEvent::twoStepOn}));

        lock.unlock(Password, true);
        lock.state->forgetPc();
        QVERIFY(!lock.state->isLocked());
        QVERIFY(!lock.state->isPcRemembered());
        QCOMPARE(lock.kinds().first(), SecurityEvent::forgotPc);
    }

    void withoutPasswordOrGmail()
    {
        TempAppData appData;
        const auto protector =
            std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')});
        QDir().mkpath(appData.appFolder());
        const AppDataFolder folder(appData.appFolder(), protector);
        ManualClock clock(Now);
        SecurityState state(folder, clock);
        state.lockNow();
        QVERIFY(!state.isLocked());
        QVERIFY(!state.turnOnTwoStep());
        QVERIFY(state.recentActivity().isEmpty());
        QCOMPARE(QCoro::waitFor(state.unlock(Wrong, false)), UnlockResult::ok);
        const auto probe = startProbe(finished(state.sendCodeToVerifiedEmail(QString())));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->errorAs<EmailCodeError>());

        QVERIFY(QCoro::waitFor(state.setPassword(Password)));
        QCOMPARE(state.recentActivity().first().kind, SecurityEvent::passwordSet);
        QCOMPARE(state.guard()->size(), 24);
        QVERIFY(!state.turnOnTwoStep());
    }

    void aDamagedFileKeepsTheAppLocked()
    {
        Lock lock;
        lock.appData.writeFile(QStringLiteral("Tallowen/security.json"), "not protected, not JSON");
        lock.restart();
        QVERIFY(lock.state->needsRecovery());
        QCOMPARE(lock.unlock(QString()), UnlockResult::wrong);
        QCOMPARE(lock.unlock(Password), UnlockResult::wrong);
        QVERIFY(lock.state->isLocked());

        // No Gmail survived, so nobody can prove anything: a new password is not to be had.
        QCOMPARE(lock.state->recoveryWay(), SecurityState::RecoveryWay::forgetOnly);
        QVERIFY(!QCoro::waitFor(lock.state->setPassword(QStringLiteral("new horse 8"))));
        QVERIFY(!QCoro::waitFor(lock.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY(lock.state->isLocked());

        // "Forget this PC" deletes the protected data; then a new password is set and stored.
        QVERIFY(lock.state->forgetThisPc());
        QVERIFY(!lock.state->needsRecovery());
        QVERIFY(!lock.state->isLocked());
        QVERIFY(!QFileInfo::exists(lock.appData.path(QStringLiteral("Tallowen/security.json"))));
        QVERIFY(QCoro::waitFor(lock.state->setPassword(QStringLiteral("new horse 8"))));
        lock.restart();
        QVERIFY(lock.state->isLocked());
        QCOMPARE(lock.unlock(QStringLiteral("new horse 8")), UnlockResult::ok);
    }

    // The key of the files is out of reach this run (the keyring did not come up): nothing can be
    // read, and whoever sits at the keyboard must not get a new password out of that.
    void withoutTheKeyOnlyForgetThisPcOpensTheApp()
    {
        Lock lock;
        writeJsonFile(lock.folder, QStringLiteral("likes.json"), boost::json::object{{"tracks", boost::json::array{}}});
        const QByteArray security = lock.appData.readFile(QStringLiteral("Tallowen/security.json"));
        const QByteArray likes = lock.appData.readFile(QStringLiteral("Tallowen/likes.json"));
        const auto keyless = std::make_shared<DataProtector>(std::vector<QByteArray>{});
        const AppDataFolder folder(lock.appData.appFolder(), keyless);
        SecurityState state(folder, lock.clock);

        QVERIFY(state.needsRecovery());
        QVERIFY(state.isLocked());
        QCOMPARE(state.recoveryWay(), SecurityState::RecoveryWay::forgetOnly);
        QVERIFY(!QCoro::waitFor(state.setPassword(QStringLiteral("new horse 8"))));
        QVERIFY(!QCoro::waitFor(state.resetPassword(QStringLiteral("new horse 8"))));
        QCOMPARE(QCoro::waitFor(state.unlock(QString(), false)), UnlockResult::wrong);
        const auto probe = startProbe(finished(state.sendCodeToVerifiedEmail(QString())));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->errorAs<EmailCodeError>());
        state.save();
        writeJsonFile(folder, QStringLiteral("likes.json"), boost::json::object{});
        // Nothing was moved aside or written over.
        QCOMPARE(QDir(lock.appData.appFolder()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("likes.json"), QStringLiteral("security.json")}));
        QCOMPARE(lock.appData.readFile(QStringLiteral("Tallowen/security.json")), security);
        QCOMPARE(lock.appData.readFile(QStringLiteral("Tallowen/likes.json")), likes);

        // The confirmation names what goes; then the data is gone and this PC starts afresh.
        const QString warning = SecurityState::forgetThisPcWarning();
        for (const char *lost : {"app lock", "likes", "history", "settings", "sign-ins"})
            QVERIFY2(warning.contains(QLatin1String(lost)), lost);
        QVERIFY(state.forgetThisPc());
        QCOMPARE(QDir(lock.appData.appFolder()).entryList(QDir::Files), QStringList());
        QVERIFY(keyless->hasKey());
        QVERIFY(!state.isLocked());
        QVERIFY(QCoro::waitFor(state.setPassword(QStringLiteral("new horse 8"))));
        QVERIFY(QFileInfo::exists(lock.appData.path(QStringLiteral("Tallowen/security.json"))));
    }

    void aDamagedFileWithAGmailNeedsACode()
    {
        Lock lock;
        boost::json::object file = passwordFile();
        file["iterations"] = 3; // out of bounds: the password part cannot be trusted
        writeJsonFile(lock.folder, SecurityState::FileName, file);
        lock.restart();
        QVERIFY(lock.state->needsRecovery());
        QVERIFY(!QCoro::waitFor(lock.state->setPassword(QStringLiteral("new horse 8"))));
        QVERIFY(lock.state->verifyEmailCode(Gmail, lock.mailCode(Gmail)));
        QVERIFY(QCoro::waitFor(lock.state->resetPassword(QStringLiteral("new horse 8"))));
        QVERIFY(!lock.state->needsRecovery());
        lock.restart();
        QCOMPARE(lock.unlock(QStringLiteral("new horse 8")), UnlockResult::ok);
    }

    void signOutEverywhere_data()
    {
        QTest::addColumn<bool>("spotifyLinked");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QVariant>("failure");
        const QVariant failed(QStringLiteral("No internet connection. Try again."));
        QTest::newRow("confirmed, password, Spotify linked") << true << true << QVariant();
        QTest::newRow("confirmed, no password") << false << false << QVariant();
        QTest::newRow("server failed, password") << false << true << failed;
        QTest::newRow("server failed, no password, Spotify linked") << true << false << failed;
    }

    void signOutEverywhere()
    {
        QFETCH(bool, spotifyLinked);
        QFETCH(bool, password);
        QFETCH(QVariant, failure);
        Lock lock;
        if (password) {
            lock.unlock(Password, true);
        } else {
            QVERIFY(QFile::remove(lock.folder.file(SecurityState::FileName)));
            lock.restart();
            QVERIFY(!lock.state->hasPassword());
        }
        const QString profiles = lock.folder.file(SignOutEverywhere::ProfilesFolderName);
        QVERIFY(QDir().mkpath(profiles + QStringLiteral("/Default")));

        QStringList steps;
        QStringList opened;
        FakeAccountSignOut account;
        account.lock = lock.state.get();
        if (failure.isValid())
            account.failure = failure.toString();
        int shutDowns = 0;
        SignOutEverywhere::Parts parts;
        parts.spotifyLinked = [&] { return spotifyLinked; };
        parts.pauseSpotifySong = [&] { steps.append("pause"); };
        parts.disconnectSpotify = [&] { steps.append("disconnect"); };
        parts.account = &account;
        parts.shutDownWebPlayer = [&] { return shutDown(&shutDowns); };
        parts.openInBrowser = [&](const QString &address) {
            QCOMPARE(lock.state->isLocked(), password); // the pages open after the lock
            opened.append(address);
        };
        SignOutEverywhere signOut(*lock.state, lock.folder, parts);
        const std::optional<QString> result = QCoro::waitFor(signOut.run());

        QCOMPARE(result.value_or(QString()), failure.toString());
        QCOMPARE(steps, (QStringList{"pause", "disconnect"}));
        QCOMPARE(account.calls, 1);
        QCOMPARE(account.lockedWhenAsked, password); // locked before anything waits on the network
        QCOMPARE(shutDowns, 1);
        QVERIFY(!QDir(profiles).exists());
        QCOMPARE(lock.state->isLocked(), password);
        QVERIFY(!lock.state->isPcRemembered());
        QCOMPARE(lock.kinds().first(), SecurityEvent::signedOutEverywhere);
        const QStringList pages = {"https://www.spotify.com/account/overview/", "https://www.spotify.com/account/apps/"};
        QCOMPARE(opened, spotifyLinked ? pages : QStringList());
        lock.restart();
        QCOMPARE(lock.state->isLocked(), password);
    }
};

QTEST_GUILESS_MAIN(AppLockTest)
#include "app_lock_test.moc"
