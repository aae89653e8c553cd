/*
 * Drives the lock screen at two levels: its model alone on a real app lock, and the whole root
 * view with typed keys, pasted codes and fake mail. Unlocking and saving a password run
 * asynchronously, so a test starts one and then waits until the model is no longer busy or the
 * lock has opened. Waits and time limits run on a clock the tests move by hand, so a 30 s wait
 * passes at once and its countdown can be checked second by second. Email codes come from a fake
 * sender. Where the model alone is tested, the code is proved on the security state first and the
 * model is told afterwards.
 */
#include "lock_screen_model.h"

#include "account/security/key_derivation.h"
#include "account/security/security_state.h"
#include "app/store/app_store.h"
#include "core/appdata/json_files.h"
#include "support/fakes/breach/fake_range_service.h"
#include "support/fakes/emailjs/fake_email_js.h"
#include "support/fakes/security/fake_security_state.h"
#include "support/lock_rig.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"

#include <QQmlEngineExtensionPlugin>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>

#include <memory>

// Statically linked QML plugins are not found by the engine on their own; each import pulls one
// in, so that the root view can load its types.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// Milliseconds, the unit in which the clock is advanced; Minute is 60 * 1000 = 60000.
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;
// The shell tests type this key by key through toLatin1(), so it has to stay within Latin-1.
const QString Wrong = QStringLiteral("wrong horse 7");

// The lock screen's model on a real, locked app lock.
struct Lock {
    // Options are passed straight to the rig. The model takes the rig's clock, which is why the
    // rig has to be built first.
    explicit Lock(LockRig::Options options = {})
        : rig(options)
        , model(rig.clock)
    {
        model.setSecurity(&rig.state());
        model.setUserName(QStringLiteral("Mira"));
        model.setUserEmail(LockRig::Gmail);
    }

    // One try, waited for.
    void tryPassword(const QString &password)
    {
        // After a wrong password busy falls; after the right one the model stays busy while the
        // lock opens. Waiting for busy alone would therefore time out on success. By default a
        // failed wait leaves only this helper, and the calling test runs on, marked as failed.
        model.unlock(password);
        QTRY_VERIFY(!model.busy() || !rig.state().isLocked());
    }

    // A code mailed to the verified Gmail and typed back, as the code step does it.
    void proveGmail()
    {
        // The send is waited for so that lastCode() finds the code just mailed. Both calls go to
        // the state and not to the model, so the caller must still tell the model with
        // finishSignIn() or resetCodeVerified().
        QCoro::waitFor(rig.state().sendEmailCode(LockRig::Gmail, QString()));
        rig.state().verifyEmailCode(LockRig::Gmail, rig.lastCode());
    }

    // Must stay above the model: members are built in this order and destroyed in reverse, so the
    // clock and the state outlive the model that was given them.
    LockRig rig;
    LockScreenModel model;
};

// The real root view over a store whose lock holds a password of few rounds.
class LockedShell
{
public:
    // With verifiedGmail false the lock file gets an empty address, while the settings still name
    // the Gmail as the user's email.
    explicit LockedShell(const QString &userName = QStringLiteral("Mira"), bool verifiedGmail = true)
    {
        // Written before startWith() below, so the lock file is already in the folder when the
        // store starts.
        writeJsonFile(fixture.folder, SecurityState::FileName,
                      LockRig::lockFile(LockRig::Password, verifiedGmail ? LockRig::Gmail : QString(), false));
        boost::json::object settings;
        settings["welcomed"] = true;
        settings["user_name"] = userName.toStdString();
        settings["user_email"] = LockRig::Gmail.toStdString();
        settings["legal_version"] = 1;
        settings["seen_version"] = "1.1.2";
        // Has to come before the view starts, so that codes sent from the screen reach the fake.
        mail.exportEnvironment();
        view = std::make_unique<RootViewWindow>(fixture.startWith(settings), QSize(1360, 860), &fixture.clock);
        // Items only get active focus in an active window, and the typing helpers wait for that
        // focus.
        view->window.requestActivate();
    }
    // Environment variables belong to the whole process, so one left set would carry over into the
    // next test.
    ~LockedShell() { qunsetenv("TALLOWEN_EMAILJS_URL"); }

    AppStore &store() { return fixture.store(); }
    QQuickItem *item(const QString &name) const { return view->item(name); }
    QQuickItem *lockScreen() const { return item(QStringLiteral("lockScreen")); }
    LockScreenModel *model() const
    {
        // Gives nullptr once the screen is gone, as it is after a successful unlock, so the model
        // is only to be used while the lock screen exists.
        return lockScreen() ? qobject_cast<LockScreenModel *>(lockScreen()->property("model").value<QObject *>())
                            : nullptr;
    }
    // Reads the label the user sees rather than the model, so it covers the binding as well. It
    // needs the screen to be there.
    QString message() const { return item(QStringLiteral("lockMessage"))->property("text").toString(); }
    bool unlockEnabled() const { return item(QStringLiteral("unlockButton"))->isEnabled(); }

    // Key clicks go to whichever item has focus, so the field must have it before the first
    // character; otherwise the start of the password would be lost.
    void typePassword(const QString &text)
    {
        QQuickItem *input = itemNamed(item(QStringLiteral("passwordField")), QStringLiteral("passwordInput"));
        QTRY_VERIFY(input->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(&view->window, c.toLatin1());
    }
    // Built by hand because QTest::keyClick cannot mark a press as an auto-repeat. No release
    // follows, so a held key is one call with repeat false and then several with repeat true.
    void pressEnter(Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), repeat);
        QCoreApplication::sendEvent(&view->window, &press);
    }
    void releaseEnter()
    {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&view->window, &release);
    }

    // The mail fake and the store stand above the view so that the view, which uses the store and
    // its clock, is destroyed first.
    FakeEmailJs mail;
    StoreFixture fixture;
    std::unique_ptr<RootViewWindow> view;
};

} // namespace

// QTest runs each private slot as a test. Each one builds its own lock, fake or shell, so failed
// tries do not add up from one test to the next.
class LockScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Failed tries add up across waits: the fifth starts 30 s, the eighth five minutes. The
    // countdown has to refresh itself, so the changed signals are counted as well as the texts.
    void wrongPasswordsCountDownToAWaitThatCountsDownItself()
    {
        Lock lock;
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Password);
        QSignalSpy used(&lock.model, &LockScreenModel::passwordUsed);
        // The tries fall half a second into the screen's ticker, as they would on a real clock.
        lock.rig.clock.advance(500);
        const QStringList texts = {
            QStringLiteral("That’s not the password. 4 tries before a short wait."),
            QStringLiteral("That’s not the password. 3 tries before a short wait."),
            QStringLiteral("That’s not the password. 2 tries before a short wait."),
            QStringLiteral("That’s not the password. 1 try before a short wait."),
        };
        for (const QString &text : texts) {
            lock.tryPassword(Wrong);
            QCOMPARE(lock.model.message(), text);
            QVERIFY(lock.model.canUnlock());
        }
        // The signal comes for wrong passwords too: one for each try that was really made.
        QCOMPARE(used.count(), 4);

        // The fifth starts the 30 s wait: only the wait shows, and no try is taken while it runs.
        lock.tryPassword(Wrong);
        // The error stays empty during a wait, so the text in message() comes from the wait and
        // not from the last failure.
        QCOMPARE(lock.model.error(), QString());
        QCOMPARE(lock.model.message(), QStringLiteral("Too many tries. Try again in 30 s."));
        QVERIFY(!lock.model.canUnlock());
        // Even the right password is refused here. The model never becomes busy, so the result can
        // be checked at once without waiting.
        lock.model.unlock(LockRig::Password);
        QVERIFY(!lock.model.busy());
        QVERIFY(lock.rig.state().isLocked());

        // Created after the fifth try, so that it counts only what the clock sets off.
        QSignalSpy changed(&lock.model, &LockScreenModel::changed);
        // 29.5 s are left now, and the text rounds up to 30. From here the steps fall on the
        // ticker: after the next second 28.5 s are left and it reads 29.
        lock.rig.clock.advance(500);
        QCOMPARE(lock.model.message(), QStringLiteral("Too many tries. Try again in 30 s."));
        for (int left = 29; left >= 1; --left) {
            lock.rig.clock.advance(Second);
            QCOMPARE(lock.model.message(), QStringLiteral("Too many tries. Try again in %1 s.").arg(left));
        }
        // One signal from the half second above and 29 from the loop. The text now reads 1 s with
        // half a second left.
        QCOMPARE(changed.count(), 30);
        // Within a second of its end the line empties and Unlock is back, with no key or click.
        lock.rig.clock.advance(Second);
        QCOMPARE(changed.count(), 31);
        QCOMPARE(lock.model.message(), QString());
        QVERIFY(lock.model.canUnlock());
        lock.rig.clock.advance(3 * Second);
        // The ticker has stopped with the wait: three more seconds bring no further signal.
        QCOMPARE(changed.count(), 31);

        // Three more wrong make the eighth: five minutes.
        for (int i = 0; i < 3; ++i)
            lock.tryPassword(Wrong);
        // 5 + 3 = 8. The sixth and seventh start no wait of their own, or the eighth would have
        // been refused and not counted.
        QCOMPARE(lock.model.message(), QStringLiteral("Too many tries. Try again in 5 min."));
        // 300 - 61 = 239 s are left, just under four minutes, and minutes round up as seconds do.
        lock.rig.clock.advance(61 * Second);
        QCOMPARE(lock.model.message(), QStringLiteral("Too many tries. Try again in 4 min."));
    }

    void theRightPasswordOpensTheLockAndTriesGoOneAtATime()
    {
        Lock lock;
        lock.model.setRemember(true);
        // A second Enter while the first try runs is no second try. The try's key derivation is
        // held back in the thread pool until both Enters are in, so the first is surely running.
        {
            // With a single thread, taken up by a task waiting on the semaphore, the key
            // derivation can only queue. The model is then sure to be busy at the second Enter,
            // however fast the machine is.
            QThreadPool &pool = *QThreadPool::globalInstance();
            const int threads = pool.maxThreadCount();
            pool.setMaxThreadCount(1);
            QSemaphore held;
            pool.start([&held] { held.acquire(); });
            lock.model.enterPressed(Wrong);
            QVERIFY(lock.model.busy());
            lock.model.enterPressed(Wrong);
            held.release();
            QTRY_VERIFY(!lock.model.busy());
            // The global pool is shared by the whole process, so its old size is put back for the
            // tests that follow.
            pool.setMaxThreadCount(threads);
        }
        // Two Enters, one failure: the second was dropped and not queued for later.
        QCOMPARE(lock.rig.state().failedCount(), 1);

        lock.model.enterPressed(QString()); // an empty field tries nothing
        QVERIFY(!lock.model.busy());
        lock.model.enterPressed(LockRig::Password);
        QVERIFY(lock.model.busy());
        QTRY_VERIFY(!lock.rig.state().isLocked());
        // Remember was set before the tries and survived the wrong one; it takes effect with the
        // unlock that succeeds.
        QVERIFY(lock.rig.state().isPcRemembered());
        // The shell takes the screen away; until then it stays busy.
        QVERIFY(lock.model.busy());
    }

    void twoStepHandsOverToACodeThatMustComeInTime()
    {
        Lock lock(LockRig::Options{true, true, true});
        QSignalSpy used(&lock.model, &LockScreenModel::passwordUsed);
        // The wait in tryPassword() ends here because busy falls, not because the lock opens: a
        // right password alone only moves on to the code.
        lock.tryPassword(LockRig::Password);
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::SignInCode);
        QCOMPARE(used.count(), 1);
        QCOMPARE(lock.model.signInCodeAddress(), LockRig::Gmail);
        QVERIFY(lock.rig.state().isLocked());

        // Eleven minutes later the right code no longer opens it.
        lock.rig.clock.advance(11 * Minute);
        // This code is sent after the eleven minutes, so it is fresh itself. What has grown old is
        // the password step before it.
        lock.proveGmail();
        lock.model.finishSignIn();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Password);
        QCOMPARE(lock.model.message(), QStringLiteral("That took too long. Enter your password again."));
        QVERIFY(lock.rig.state().isLocked());
        // The old hand-off is dropped along with the refusal, so another code cannot finish it;
        // the password must be entered again.
        QVERIFY(!lock.rig.state().twoStepPendingSinceMs());

        // Back from a new hand-off drops it; a fresh one with a prompt code opens the lock.
        lock.tryPassword(LockRig::Password);
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::SignInCode);
        lock.model.back();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Password);
        QVERIFY(!lock.rig.state().twoStepPendingSinceMs());
        lock.tryPassword(LockRig::Password);
        // One minute is in time where eleven were too many, so the limit lies between the two.
        lock.rig.clock.advance(Minute);
        lock.proveGmail();
        lock.model.finishSignIn();
        QVERIFY(!lock.rig.state().isLocked());
    }

    // Follows the whole reset: leaving the code step and coming back, the rules for a new
    // password, a refusal by the leak service, and a save that also opens the lock.
    void aForgottenPasswordIsResetAfterACodeToTheVerifiedGmail()
    {
        Lock lock;
        QVERIFY(lock.model.canResetPassword());
        QCOMPARE(lock.model.resetAddress(), LockRig::Gmail);
        lock.model.forgotPassword();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::ForgotCode);
        lock.model.back();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Password);
        lock.model.forgotPassword();
        lock.proveGmail();
        lock.model.resetCodeVerified();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::NewPassword);

        struct Entry {
            QString first;
            QString second;
            bool saves;
        };
        // In turn: too short, not repeated alike, and a pair that is long enough and matches but
        // is refused all the same. The valid pair must stay last, because the leak check below
        // saves what the loop leaves in the model.
        const QList<Entry> entries = {
            {QStringLiteral("short7"), QStringLiteral("short7"), false},
            {QStringLiteral("new horse 42"), QStringLiteral("new horse 43"), false},
            {QStringLiteral("tallowen rocks 1"), QStringLiteral("tallowen rocks 1"), false},
            {QStringLiteral("new horse 42"), QStringLiteral("new horse 42"), true},
        };
        for (const Entry &entry : entries) {
            lock.model.setNewPassword(entry.first);
            lock.model.setRepeatedPassword(entry.second);
            QCOMPARE(lock.model.canSave(), entry.saves);
        }
        // A password the leak service knows is refused with its sentence; both entries stay.
        FakeRangeService breach;
        // The count reappears in the sentence, as "3 times".
        breach.addPassword(QStringLiteral("new horse 42"), 3);
        breach.exportEnvironment();
        // At this stage Enter saves the two passwords already set on the model, so the text passed
        // along can be empty.
        lock.model.enterPressed(QString());
        QVERIFY(lock.model.busy());
        QTRY_VERIFY(!lock.model.busy());
        QCOMPARE(lock.model.error(), QStringLiteral("This password has shown up in data leaks 3 times. Choose another."));
        QVERIFY(lock.rig.state().isLocked());
        // Turns the lookup away from the fake, and the save below still goes through. The variable
        // stays set for the rest of the process.
        qputenv("TALLOWEN_BREACH_URL", "http://127.0.0.1:9");

        lock.model.setNewPassword(QStringLiteral("new horse 44"));
        lock.model.setRepeatedPassword(QStringLiteral("new horse 44"));
        lock.model.saveNewPassword();
        QTRY_VERIFY(!lock.rig.state().isLocked());
        // An open lock alone would not show which password it holds now, so the new one is checked
        // against the state.
        QVERIFY(QCoro::waitFor(lock.rig.state().checkPassword(QStringLiteral("new horse 44"))));
        QCOMPARE(lock.rig.state().recentActivity().first().kind, SecurityEvent::passwordReset);
    }

    // Counterpart of the late sign-in code: the age of the proof is judged when saving, so the
    // user gets as far as entering a password and is then sent back to the code step with a
    // notice.
    void aResetWhoseCodeGrewOldAsksForANewCode()
    {
        Lock lock;
        lock.model.forgotPassword();
        lock.proveGmail();
        lock.model.resetCodeVerified();
        lock.rig.clock.advance(11 * Minute);
        lock.model.setNewPassword(QStringLiteral("new horse 42"));
        lock.model.setRepeatedPassword(QStringLiteral("new horse 42"));
        lock.model.saveNewPassword();
        // The lock stays shut here, so the end of busy is the only sign that the save is over.
        QTRY_VERIFY(!lock.model.busy());
        QVERIFY(lock.rig.state().isLocked());
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::ForgotCode);
        QCOMPARE(lock.model.resetNotice(), LockScreenModel::resetTimedOutText());
    }

    void withoutAVerifiedGmailThereIsNoReset()
    {
        Lock lock(LockRig::Options{true, false, false});
        QVERIFY(!lock.model.canResetPassword());
        // Does nothing without an address to send to: the stage stays where it was.
        lock.model.forgotPassword();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Password);
        // A name made only of blanks counts as no name, so the greeting falls back to "there".
        lock.model.setUserName(QStringLiteral("  "));
        QCOMPARE(lock.model.greeting(), QStringLiteral("Welcome back, there"));
    }

    // The fake state throws an exception with no text for the user. The model must catch it, end
    // busy and show a general message, or the screen would stay blocked.
    void failuresWithoutASentenceOfTheirOwnEndTheBusyState()
    {
        ManualClock clock;
        FakeSecurityState security;
        LockScreenModel model(clock);
        model.setSecurity(&security);
        security.failure = std::make_exception_ptr(KeyDerivationError("PBKDF2 failed"));

        model.unlock(Wrong);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.message(), LockScreenModel::checkFailedText());
        QCOMPARE(security.unlocks, 1);

        model.forgotPassword();
        // No code is sent in this test; with the fake, this call alone moves the stage on to the
        // new password.
        model.resetCodeVerified();
        QCOMPARE(model.stage(), LockScreenModel::Stage::NewPassword);
        model.setNewPassword(QStringLiteral("new horse 42"));
        model.setRepeatedPassword(QStringLiteral("new horse 42"));
        model.saveNewPassword();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.error(), LockScreenModel::saveFailedText());
        QCOMPARE(security.resets, 1);
        // A failed save keeps the user at this stage, where it can be tried again without a new
        // code.
        QCOMPARE(model.stage(), LockScreenModel::Stage::NewPassword);
    }

    void anUntrustedSecurityFileOffersOnlyTheResetOrForgettingThePc()
    {
        Lock lock;
        // A password without its salt: the file cannot be trusted, the Gmail in it still can.
        lock.rig.restartWith(R"({"hash":"AAAA","verified":"mira@gmail.com"})");
        QVERIFY(lock.rig.state().needsRecovery());
        // The model takes its stage from the state it is given, so after the restart it must be
        // handed over again.
        lock.model.setSecurity(&lock.rig.state());
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Recovery);
        QVERIFY(lock.model.canResetPassword());
        lock.model.unlock(LockRig::Password); // no password stage, no try
        QVERIFY(!lock.model.busy());

        lock.model.askForgetThisPc();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::ForgetPc);
        QVERIFY(lock.model.forgetWarning().contains(QStringLiteral("can’t be undone")));
        // Back leads to where the user came from: the recovery stage here, not the password stage.
        lock.model.back();
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Recovery);

        // The reset by code sets a new password on the damaged lock.
        lock.model.forgotPassword();
        lock.proveGmail();
        lock.model.resetCodeVerified();
        lock.model.setNewPassword(QStringLiteral("new horse 42"));
        lock.model.setRepeatedPassword(QStringLiteral("new horse 42"));
        lock.model.saveNewPassword();
        QTRY_VERIFY(!lock.rig.state().isLocked());
        QVERIFY(!lock.rig.state().needsRecovery());
        QVERIFY(lock.rig.state().hasPassword());
    }

    void forgettingThePcOpensItAfresh()
    {
        Lock lock;
        // Unlike the file in the test before, this one holds no verified Gmail, so no reset is
        // offered and forgetting the PC is the way left.
        lock.rig.restartWith(R"({"hash":"AAAA"})");
        lock.model.setSecurity(&lock.rig.state());
        QCOMPARE(lock.model.stage(), LockScreenModel::Stage::Recovery);
        QVERIFY(!lock.model.canResetPassword());
        // Works only from the ForgetPc stage, which askForgetThisPc() opens; called earlier it
        // leaves the lock as it is.
        lock.model.forgetThisPc(); // not confirmed yet
        QVERIFY(lock.rig.state().isLocked());
        lock.model.askForgetThisPc();
        lock.model.forgetThisPc();
        // No wait is needed: forgetting takes effect before the call returns, and the password is
        // gone with it.
        QVERIFY(!lock.rig.state().isLocked());
        QVERIFY(!lock.rig.state().hasPassword());
    }

    // --- The screen in the shell ---

    void theScreenGreetsAndTakesOneTryPerEnterPress()
    {
        // Braces, because LockedShell shell(QString()) would declare a function.
        LockedShell shell{QString()};
        QVERIFY(shell.view->root);
        QTRY_VERIFY(shell.lockScreen() && shell.lockScreen()->isVisible());
        QCOMPARE(shell.item(QStringLiteral("lockGreeting"))->property("text").toString(),
                 QStringLiteral("Welcome back, there"));
        QVERIFY(shell.item(QStringLiteral("forgotPasswordButton"))->isEnabled());

        // Held down, Enter repeats; only the press itself tries.
        shell.typePassword(Wrong);
        shell.pressEnter();
        for (int i = 0; i < 5; ++i)
            shell.pressEnter(Qt::Key_Return, Qt::NoModifier, true);
        shell.releaseEnter();
        QTRY_COMPARE(shell.message(), QStringLiteral("That’s not the password. 4 tries before a short wait."));
        QTRY_VERIFY(!shell.model()->busy());
        // The first try has ended, so busy cannot be what stops these; a repeat must not count as
        // a press even when the screen is idle.
        for (int i = 0; i < 5; ++i)
            shell.pressEnter(Qt::Key_Return, Qt::NoModifier, true);
        // That nothing happens cannot be waited for, so the event loop gets a moment in which a
        // stray try could start.
        QTest::qWait(50);
        QCOMPARE(shell.store().securityState().triesBeforeWait(), 4);

        // The keypad's Enter is a plain Enter; a modifier makes it none.
        shell.typePassword(Wrong);
        shell.pressEnter(Qt::Key_Enter, Qt::ShiftModifier);
        QTest::qWait(50);
        QCOMPARE(shell.store().securityState().triesBeforeWait(), 4);
        // Uses the password typed before the Shift+Enter, which was left in the field. This is the
        // second counted failure: 5 - 2 = 3.
        shell.pressEnter(Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(shell.message(), QStringLiteral("That’s not the password. 3 tries before a short wait."));

        // Tab goes through the card's controls in reading order and stays on the lock.
        QTRY_VERIFY(!shell.model()->busy());
        // Typed now because the Space on Unlock further down needs a password to try.
        shell.typePassword(Wrong);
        const QStringList order = {QStringLiteral("showPasswordButton"), QStringLiteral("rememberCheckBox"),
                                   QStringLiteral("forgotPasswordButton"), QStringLiteral("unlockButton")};
        for (const QString &name : order) {
            QTest::keyClick(&shell.view->window, Qt::Key_Tab);
            QTRY_VERIFY2(shell.item(name)->hasActiveFocus(), qPrintable(name));
        }
        // Past the last control it comes round to the field, never to the window's own buttons.
        QQuickItem *input = itemNamed(shell.item(QStringLiteral("passwordField")), QStringLiteral("passwordInput"));
        QTest::keyClick(&shell.view->window, Qt::Key_Tab);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Backtab);
        QTRY_VERIFY(shell.item(QStringLiteral("unlockButton"))->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Space); // Space on Unlock with a wrong password
        QTRY_COMPARE(shell.message(), QStringLiteral("That’s not the password. 2 tries before a short wait."));
        QTRY_VERIFY(!shell.model()->busy());
        // Focus stayed on Unlock after the try, so two steps back pass the forgot button and land
        // on the check box.
        QTest::keyClick(&shell.view->window, Qt::Key_Backtab);
        QTest::keyClick(&shell.view->window, Qt::Key_Backtab);
        QTRY_VERIFY(shell.item(QStringLiteral("rememberCheckBox"))->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Space);
        QTRY_VERIFY(shell.model()->remember());
        shell.model()->setRemember(false);
        shell.lockScreen()->forceActiveFocus();
        // Focus was left on the check box, and typePassword() would wait for the field in vain.
        itemNamed(shell.item(QStringLiteral("passwordField")), QStringLiteral("passwordInput"))->forceActiveFocus();

        // The right one opens the app and the screen goes.
        QTRY_VERIFY(!shell.model()->busy());
        shell.typePassword(LockRig::Password);
        shell.pressEnter();
        QTRY_VERIFY(!shell.store().isLocked());
        // The screen is removed only after the store has opened, so this needs its own wait; from
        // then on model() gives nullptr.
        QTRY_VERIFY(!shell.lockScreen());
    }

    void aPastedCodeFillsTheBoxesAndAWrongOneShakesThemOnce()
    {
        LockedShell shell;
        QVERIFY(shell.view->root);
        QTRY_VERIFY(shell.lockScreen());
        shell.model()->forgotPassword();
        // In the shell, entering the code step sends the mail by itself, and lastCodeFor() below
        // needs it to have arrived.
        QTRY_COMPARE(shell.mail.sentCount(), 1);
        QQuickItem *boxes = shell.item(QStringLiteral("codeBoxes"));
        QQuickItem *input = itemNamed(boxes, QStringLiteral("codeInput"));
        QTRY_VERIFY(input->hasActiveFocus());
        const QString code = shell.mail.lastCodeFor(LockRig::Gmail).value();
        // The mailed code could by chance be 123456; then 654321 is used, so this one is sure to
        // be wrong.
        const QString wrong = code == QLatin1String("123456") ? QStringLiteral("654321") : QStringLiteral("123456");

        // Anything but a code is refused whole; a letter or a seventh digit typed has no effect.
        QGuiApplication::clipboard()->setText(QStringLiteral("my code is 123456"));
        QTest::keyClick(&shell.view->window, Qt::Key_V, Qt::ControlModifier);
        // The six digits inside the sentence are not picked out: a paste is taken whole or not at
        // all.
        QCOMPARE(input->property("text").toString(), QString());
        QTest::keyClick(&shell.view->window, '1');
        QTest::keyClick(&shell.view->window, 'a');
        QCOMPARE(input->property("text").toString(), QStringLiteral("1"));
        // Removes the 1 typed above, so the paste starts from empty boxes.
        QMetaObject::invokeMethod(boxes, "clear");

        // A code with blanks between its pairs fills all six boxes, and a wrong one shakes them.
        QGuiApplication::clipboard()->setText(wrong.left(2) + u' ' + wrong.mid(2, 2) + u' ' + wrong.mid(4));
        QTest::keyClick(&shell.view->window, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(boxes->property("shaking").toBool());
        QCOMPARE(shell.item(QStringLiteral("codeStatusText"))->property("text").toString().isEmpty(), false);
        QTRY_VERIFY(!boxes->property("shaking").toBool());
        // The shake ends in real time, but the boxes are emptied by the fixture's clock, so that
        // has to be moved before they can be checked.
        shell.fixture.clock.advance(500);
        QCOMPARE(input->property("text").toString(), QString());

        // A second wrong code while the text shows changes the text and does not shake again.
        for (const QChar digit : wrong)
            QTest::keyClick(&shell.view->window, digit.toLatin1());
        // A seventh digit on top of the wrong code. It must neither change the code nor use up a
        // try: after two wrong codes 3 tries are left.
        QTest::keyClick(&shell.view->window, '9');
        QTRY_COMPARE(shell.item(QStringLiteral("codeStatusText"))->property("text").toString(),
                     QStringLiteral("That code isn’t right. 3 tries left."));
        QVERIFY(!boxes->property("shaking").toBool());

        // The right one, pasted with a hyphen, leads on to the new password.
        shell.fixture.clock.advance(500);
        QGuiApplication::clipboard()->setText(code.left(3) + u'-' + code.mid(3));
        QTest::keyClick(&shell.view->window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(shell.item(QStringLiteral("codeStatusText"))->property("text").toString(), QStringLiteral("Verified"));
        // "Verified" stays on show until the clock moves on; only then does the model go to the
        // new password.
        shell.fixture.clock.advance(650);
        QTRY_COMPARE(shell.model()->stage(), LockScreenModel::Stage::NewPassword);
    }

    void anEndedWaitBringsUnlockBackWithoutInput()
    {
        LockedShell shell(QStringLiteral("Mira"), false);
        QVERIFY(shell.view->root);
        QTRY_VERIFY(shell.lockScreen());
        QCOMPARE(shell.item(QStringLiteral("lockGreeting"))->property("text").toString(),
                 QStringLiteral("Welcome back, Mira"));
        QVERIFY(!shell.item(QStringLiteral("forgotPasswordButton"))->isEnabled());
        // Puts the tries half a second off the ticker, as in the model's own test, so no check
        // falls exactly on the end of the wait.
        shell.fixture.clock.advance(500);
        for (int i = 0; i < 5; ++i) {
            shell.typePassword(Wrong);
            shell.pressEnter();
            // An Enter while busy is ignored, so each try must end before the next or fewer than
            // five would count.
            QTRY_VERIFY(!shell.model()->busy());
        }
        QCOMPARE(shell.message(), QStringLiteral("Too many tries. Try again in 30 s."));
        QVERIFY(!shell.unlockEnabled());
        // Enter does nothing during the wait.
        shell.typePassword(LockRig::Password);
        shell.pressEnter();
        QVERIFY(!shell.model()->busy());

        // Half a second of the 30 s is left, shown rounded up as 1 s. The next full second passes
        // the end, and Unlock comes back with no key pressed.
        shell.fixture.clock.advance(29 * Second + 500);
        QCOMPARE(shell.message(), QStringLiteral("Too many tries. Try again in 1 s."));
        shell.fixture.clock.advance(Second);
        QCOMPARE(shell.message(), QString());
        QVERIFY(shell.unlockEnabled());
    }
};

// Supplies main() with the application object that the windows and the clipboard need. The moc
// include below is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(LockScreenTest)
#include "lock_screen_test.moc"
