/*
 * Drives the onboarding flow without a window, from its first step to the settings it writes, and
 * checks which step follows which for each kind of profile. Most tests build a Flow, which
 * prepares the environment and the lock file, starts a store and then opens the flow on it. Time
 * moves only when a test advances the fixture's clock, while answers from the fake services and
 * the lock come through the event loop and are waited for with QTRY macros. Finishing has two
 * halves: the flow announces closingStarted, and only the closingFinished call that answers it
 * writes the profile.
 */
#include "onboarding_flow.h"

#include "account/security/security_state.h"
#include "app/store/app_store.h"
#include "core/appdata/json_files.h"
#include "spotify/auth/spotify_account_interface.h"
#include "support/fakes/breach/fake_range_service.h"
#include "support/fakes/emailjs/fake_email_js.h"
#include "support/fakes/security/fake_security_state.h"
#include "support/lock_rig.h"
#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/json.hpp>

#include <ctime>
#include <memory>

namespace {

const QString Gmail = QStringLiteral("mira.vale@gmail.com");
// No test adds this one to the fake breach service, so it passes the leak check; only the
// deliberately leaked password is stopped there.
const QString GoodPassword = QStringLiteral("quiet harbour 42");

// The app composed on a fresh or seeded profile, with the fake mail and breach services, and a
// flow on its store as the shell would open it.
struct Flow {
    // An empty lockPassword means a profile without a lock file. With verifiedGmail the address is
    // either written into that file or, when there is no password, verified through a mailed code
    // once the store runs.
    explicit Flow(const boost::json::object &settings = {}, const QString &lockPassword = QString(),
                  bool verifiedGmail = false)
    {
        // Both fakes go into the environment before the store starts, so anything that looks there
        // during the start already finds them.
        mail.exportEnvironment();
        breach.exportEnvironment();
        // The lock file has to be in the folder before startWith, because the store takes its
        // starting lock state from it. Written later, the lock would open as one without a
        // password.
        if (!lockPassword.isEmpty())
            writeJsonFile(fixture.folder, SecurityState::FileName,
                          LockRig::lockFile(lockPassword, verifiedGmail ? Gmail : QString(), false));
        store = &fixture.startWith(settings);
        // A stored password starts the lock closed; the flow is shown only once it is open.
        if (!lockPassword.isEmpty())
            QCoro::waitFor(store->securityState().unlock(lockPassword, true));
        // Without a password there is no lock file to carry the address, so it is verified the
        // long way, which needs the running store.
        if (lockPassword.isEmpty() && verifiedGmail)
            verify(Gmail);
        // The flow shares the fixture's clock, so advancing that clock also runs out the flow's
        // timers.
        flow = std::make_unique<OnboardingFlow>(fixture.clock);
        flow->setStore(store);
    }
    ~Flow()
    {
        // The flow goes first, while the store it points to is still alive. The other members
        // follow in reverse order of declaration, the fixture before the two fakes.
        flow.reset();
        // The variables belong to the whole process and would otherwise leak into the next test.
        qunsetenv("TALLOWEN_EMAILJS_URL");
        qunsetenv("TALLOWEN_BREACH_URL");
    }

    // A code mailed to the address and typed back, as the code step does it.
    void verify(const QString &address)
    {
        // Waits until the sending is done, since the next line reads the code out of the fake
        // mailbox and dereferences it; there must be a mail by then.
        QCoro::waitFor(store->securityState().sendEmailCode(address, QString()));
        QVERIFY(store->securityState().verifyEmailCode(address, *mail.lastCodeFor(address)));
    }

    FakeEmailJs mail;
    FakeRangeService breach;
    StoreFixture fixture;
    // Not owned: it points into the fixture and is valid only as long as that lives.
    AppStore *store = nullptr;
    std::unique_ptr<OnboardingFlow> flow;
};

// Settings of a user who has been through onboarding before. The address is stored exactly as
// given, so a test can pass capitals or an empty string for a profile without one.
boost::json::object welcomedWith(const QString &email)
{
    boost::json::object settings;
    settings["welcomed"] = true;
    settings["user_name"] = "Mira";
    settings["user_email"] = email.toStdString();
    // The same version the finish writes, so the consent in this profile is a current one.
    settings["legal_version"] = 1;
    return settings;
}

// An open lock without a password whose setPassword fails as a broken machine's would: the key
// derivation throws, or the write is refused.
class FailingLock : public FakeSecurityState
{
public:
    // Starts open, so the flow can go straight to setting a password.
    FailingLock() { locked = false; }
    bool hasPassword() const override { return set; }
    // A coroutine, so the exception does not leave the call itself: it is kept in the task and
    // thrown again where the flow awaits it.
    QCoro::Task<bool> setPassword(QString, PasswordChange) override
    {
        // Counted before anything can fail, so a try that throws is a try too.
        ++tries;
        if (failure)
            std::rethrow_exception(failure);
        set = succeed;
        co_return succeed;
    }

    // With the defaults a call is refused without an exception; a failure set by the test takes
    // precedence over this value.
    bool succeed = false;
    bool set = false;
    int tries = 0;
};

// Puts the process in another time zone for as long as the object lives and restores the previous
// one afterwards.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone; without this call local times could still
        // be worked out in the old one.
        tzset();
    }
    ~LocalZone()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        // Needed here as well, or the tests that follow would keep the zone of this one.
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

class OnboardingFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Where the flow starts, where Continue and Back lead from the Gmail, code and password steps,
    // and which button ends it, for each kind of profile the flow can open on.
    void stepsFollowTheProfile_data()
    {
        QTest::addColumn<bool>("welcomed");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("hasPassword");
        // Steps are compared as plain numbers: 0 is the welcome, 1 Spotify, 5 the Gmail step, 6
        // its code and 7 the password.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("afterGmail");
        QTest::addColumn<int>("afterCode");
        QTest::addColumn<int>("beforePassword");
        QTest::addColumn<QString>("gmailButton");
        // next: -1 ends the flow.
        QTest::newRow("new") << false << false << false << 0 << 6 << 7 << 6 << "Continue";
        // A verified address needs no code, so Gmail leads from 5 straight to 7, and Back from 7
        // returns to 5 instead of 6.
        QTest::newRow("new, verified") << false << true << false << 0 << 7 << 7 << 5 << "Continue";
        // With a password already set nothing comes after the code, so step 6 ends the flow with
        // -1.
        QTest::newRow("new, password") << false << false << true << 0 << 6 << -1 << 6 << "Continue";
        // Both are there, so the Gmail step is itself the last one, and its button says so.
        QTest::newRow("new, verified, password") << false << true << true << 0 << -1 << -1 << 5 << "Start listening";
        // The four welcomed rows repeat the four above; only the start differs, 5 instead of 0, as
        // the earlier questions are skipped.
        QTest::newRow("welcomed") << true << false << false << 5 << 6 << 7 << 6 << "Continue";
        QTest::newRow("welcomed, verified") << true << true << false << 5 << 7 << 7 << 5 << "Continue";
        QTest::newRow("welcomed, password") << true << false << true << 5 << 6 << -1 << 6 << "Continue";
        QTest::newRow("welcomed, verified, password") << true << true << true << 5 << -1 << -1 << 5 << "Start listening";
    }

    void stepsFollowTheProfile()
    {
        QFETCH(bool, welcomed);
        QFETCH(bool, verified);
        QFETCH(bool, hasPassword);
        // New profiles hold the address too, so in the verified rows the stored address and the
        // verified one are the same.
        boost::json::object settings = welcomed ? welcomedWith(Gmail) : boost::json::object{{"user_email", Gmail.toStdString()}};
        Flow f(settings, hasPassword ? LockRig::Password : QString(), verified);
        OnboardingFlow &flow = *f.flow;
        QTEST(flow.step(), "start");
        QTEST(flow.nextStep(OnboardingFlow::Gmail), "afterGmail");
        QTEST(flow.nextStep(OnboardingFlow::GmailCode), "afterCode");
        QTEST(flow.previousStep(OnboardingFlow::Password), "beforePassword");
        // These three do not depend on the profile, so they are fixed values and not columns.
        QCOMPARE(flow.nextStep(OnboardingFlow::Welcome), 1);
        QCOMPARE(flow.previousStep(OnboardingFlow::Spotify), 0);
        QCOMPARE(flow.nextStep(OnboardingFlow::Password), -1);
        // A user welcomed before cannot leave the Gmail step backwards; a new one has no Back on
        // the first step.
        QVERIFY(!flow.backEnabled());
        // The label belongs to the step being shown, and only a welcomed user starts on the Gmail
        // step; the others see the first step's button.
        if (welcomed)
            QTEST(flow.continueLabel(), "gmailButton");
        else
            QCOMPARE(flow.continueLabel(), QStringLiteral("Get started"));
    }

    void connectingSpotifyMovesOnAndLeavingTheStepCancelsThat()
    {
        Flow f;
        OnboardingFlow &flow = *f.flow;
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::Spotify));
        QVERIFY(!flow.continueShown()); // "Continue without Spotify" instead

        // Linking the account starts the timer for the move and brings Continue back, so the user
        // may also go on at once.
        QVERIFY(f.fixture.linkSpotify());
        QVERIFY(flow.autoAdvancePending());
        QVERIFY(flow.continueShown());
        // One millisecond short of the delay must still leave the step alone; the next advance of
        // 1 reaches it exactly.
        f.fixture.clock.advance(OnboardingFlow::AutoAdvanceMs - 1);
        QCOMPARE(flow.step(), int(OnboardingFlow::Spotify));
        f.fixture.clock.advance(1);
        QCOMPARE(flow.step(), int(OnboardingFlow::HeardFrom));
        // The automatic move counts as going forward, just like a press of Continue.
        QVERIFY(flow.forward());

    }

    void leavingTheSpotifyStepCancelsTheMove()
    {
        Flow f;
        OnboardingFlow &flow = *f.flow;
        flow.next();
        QVERIFY(f.fixture.linkSpotify());
        QVERIFY(flow.autoAdvancePending());
        // Half the delay has passed, so the timer is truly running when Back is pressed.
        f.fixture.clock.advance(OnboardingFlow::AutoAdvanceMs / 2);
        flow.back();
        QVERIFY(!flow.autoAdvancePending());
        // Far beyond the delay, to show the move was dropped and not merely put off. A timer left
        // running would push the user off the step they went back to.
        f.fixture.clock.advance(10 * OnboardingFlow::AutoAdvanceMs);
        QCOMPARE(flow.step(), int(OnboardingFlow::Welcome));
    }

    void answersAndNamesDecideWhenAStepIsReady()
    {
        boost::json::object settings;
        // Stored before the flow opens, so this is read back from the settings and not typed.
        settings["heard_from"] = "Podcast";
        Flow f(settings);
        OnboardingFlow &flow = *f.flow;
        // An answer that is none of the six comes back as "Other" with its text.
        QCOMPARE(flow.heardFrom(), QStringLiteral("Other"));
        QCOMPARE(flow.otherText(), QStringLiteral("Podcast"));
        QVERIFY(flow.stepReady(OnboardingFlow::HeardFrom));
        // Spaces alone do not count as an answer.
        flow.setOtherText(QStringLiteral("   "));
        QVERIFY(!flow.stepReady(OnboardingFlow::HeardFrom));
        // One of the offered answers needs no text, so the blank one left from "Other" no longer
        // holds the step back.
        flow.setHeardFrom(QStringLiteral("Reddit"));
        QVERIFY(flow.stepReady(OnboardingFlow::HeardFrom));
        // Each step is judged by its own answer; a finished earlier step does not make this one
        // ready.
        QVERIFY(!flow.stepReady(OnboardingFlow::AgeRange));
        flow.setAgeRange(QStringLiteral("18–24"));
        QVERIFY(flow.stepReady(OnboardingFlow::AgeRange));

        // The name's line says nothing until it is typed, then the first problem, then a greeting.
        QVERIFY(!flow.stepReady(OnboardingFlow::Username));
        QCOMPARE(flow.usernameLine(), QString());
        // One letter is below the minimum of two, so the line turns into a problem; the three of
        // "Sam" clear it.
        flow.setUserName(QStringLiteral("S"));
        QCOMPARE(flow.usernameLine(), QStringLiteral("At least 2 letters."));
        QVERIFY(flow.usernameLineIsProblem());
        flow.setUserName(QStringLiteral("Sam"));
        QVERIFY(flow.stepReady(OnboardingFlow::Username));
        QVERIFY(!flow.usernameLineIsProblem());

        // The address problem shows once the field was left with text, or Continue pressed.
        flow.showStep(OnboardingFlow::Gmail);
        flow.setGmail(QStringLiteral("sam@example.com"));
        QCOMPARE(flow.gmailStatus(), OnboardingFlow::GmailStatus::None);
        // Continue stays enabled on a wrong address on purpose: pressing it is what brings the
        // problem into view, while the step does not change.
        QVERIFY(flow.continueEnabled());
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::Gmail));
        QCOMPARE(flow.gmailStatus(), OnboardingFlow::GmailStatus::Problem);
        flow.setGmail(QStringLiteral("Sam.Vale@Gmail.com"));
        QCOMPARE(flow.gmailStatus(), OnboardingFlow::GmailStatus::Good);
        QCOMPARE(flow.gmailStatusText(), QStringLiteral("Looks good"));
        // The code goes to the lower-case form, though the field was given capitals.
        QCOMPARE(flow.codeAddress(), QStringLiteral("sam.vale@gmail.com"));
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::GmailCode));
        QVERIFY(!flow.continueEnabled()); // the code step moves on by itself
    }

    void theGreetingPreviewFollowsTheLocalHour()
    {
        // Declared before the flow, so the zone is in force for every greeting and is restored
        // only after the flow is gone.
        const LocalZone zone("Pacific/Auckland");
        Flow f;
        OnboardingFlow &flow = *f.flow;
        flow.setUserName(QStringLiteral("Sam"));
        // 2024-01-15 10:00 UTC is 23:00 in Auckland (summer time, UTC+13).
        f.fixture.clock.setNow(1705312800000);
        QCOMPARE(flow.usernameLine(), QStringLiteral("Up late, Sam?"));
        // The hours are added in milliseconds: 10 * 3600 * 1000 is 36,000,000, which fits an int
        // before it joins the 64-bit time.
        f.fixture.clock.setNow(1705312800000 + 10 * 3600 * 1000); // 09:00 the next day
        QCOMPARE(flow.usernameLine(), QStringLiteral("Good morning, Sam"));
        f.fixture.clock.setNow(1705312800000 + 19 * 3600 * 1000); // 18:00
        QCOMPARE(flow.usernameLine(), QStringLiteral("Good evening, Sam"));
    }

    void aLeakedPasswordIsRefusedUntilItChanges()
    {
        const QString leaked = QStringLiteral("sunset2020 garden");
        Flow f;
        // The count comes back in the warning, where 125000 reads as "125 thousand".
        f.breach.addPassword(leaked, 125000);
        OnboardingFlow &flow = *f.flow;
        QSignalSpy closing(&flow, &OnboardingFlow::closingStarted);
        flow.showStep(OnboardingFlow::Password);
        flow.setPassword(leaked);
        flow.setPasswordAgain(leaked);
        QVERIFY(flow.continueEnabled());
        QCOMPARE(flow.continueLabel(), QStringLiteral("Start listening"));
        // The press only starts the check. The password is not set until the answer is there, and
        // Continue is off meanwhile so a second press cannot start another.
        flow.next();
        QVERIFY(flow.checkingBreach());
        QVERIFY(!flow.continueEnabled());
        QTRY_COMPARE(flow.matchStatus(), OnboardingFlow::MatchStatus::Breached);
        QCOMPARE(flow.matchText(), QStringLiteral("This password has shown up in data leaks 125 thousand times. Choose another."));
        QVERIFY(!flow.checkingBreach());
        // The refusal comes before the lock is touched, so no password exists and the closing
        // never started.
        QVERIFY(!f.store->securityState().hasPassword());
        QCOMPARE(closing.count(), 0);

        // A change of the password takes the warning away.
        flow.setPassword(GoodPassword);
        // The second field still holds the leaked password, so what remains is an ordinary
        // mismatch.
        QCOMPARE(flow.matchStatus(), OnboardingFlow::MatchStatus::Mismatch);

        // A check that is overtaken by an edit says nothing once it answers, and sets nothing.
        flow.setPassword(leaked);
        flow.next();
        QVERIFY(flow.checkingBreach());
        flow.setPasswordAgain(leaked + QLatin1Char('x'));
        // The edit ends the check at once, without waiting for the service.
        QVERIFY(!flow.checkingBreach());
        // Two requests, one for each press: the second has reached the service, so there is an
        // answer that could arrive late.
        QTRY_COMPARE(f.breach.requestedPrefixes().size(), 2);
        // Gives that late answer time to be delivered; without the wait the checks below could
        // pass merely because it was still on its way.
        QTest::qWait(50);
        QCOMPARE(flow.matchStatus(), OnboardingFlow::MatchStatus::Mismatch);
        QVERIFY(!f.store->securityState().hasPassword());
        QCOMPARE(closing.count(), 0);
    }

    void aPasswordThatCannotBeSetLeavesTheStepUsable_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("refused") << false;
        QTest::newRow("key derivation fails") << true;
    }

    void aPasswordThatCannotBeSetLeavesTheStepUsable()
    {
        QFETCH(bool, throws);
        // The flow keeps a pointer to the lock, so the lock is declared first and outlives it.
        FailingLock lock;
        if (throws)
            lock.failure = std::make_exception_ptr(std::runtime_error("no key"));
        // Never advanced in this test, so nothing here depends on the flow's own timers.
        ManualClock clock;
        StoreFixture fixture;
        OnboardingFlow flow(clock);
        // The flow is given this lock in place of the store's own, so the store's lock plays no
        // part in the result.
        flow.setSecurity(&lock);
        flow.setStore(&fixture.startWith({}));
        QSignalSpy closing(&flow, &OnboardingFlow::closingStarted);
        flow.showStep(OnboardingFlow::Password);
        flow.setPassword(GoodPassword);
        flow.setPasswordAgain(GoodPassword);
        flow.next();
        // Both rows end in the same state: a thrown exception must be caught in the flow and shown
        // like a refusal.
        QTRY_COMPARE(flow.matchStatus(), OnboardingFlow::MatchStatus::Failed);
        QCOMPARE(flow.matchText(), OnboardingFlow::passwordFailedText());
        QVERIFY(!flow.checkingBreach());
        QVERIFY(!flow.finishing());
        // Continue has to come back after the failure, or the user would be stuck on the last
        // step.
        QVERIFY(flow.continueEnabled());
        QCOMPARE(closing.count(), 0);

        // Once the lock can take it, the same press goes on.
        lock.failure = nullptr;
        lock.succeed = true;
        // Neither field is filled again: a failure keeps what was typed, so one more press is
        // enough.
        flow.next();
        QTRY_COMPARE(closing.count(), 1);
        // One try for each press; the flow does not repeat a failed one by itself.
        QCOMPARE(lock.tries, 2);
        QVERIFY(flow.finishing());
        QVERIFY(!flow.backEnabled());
        QVERIFY(!flow.continueEnabled());
    }

    void aProfileWithAPasswordAsksForItBeforeANewAddress()
    {
        // A welcomed profile with a password but an empty address, so an address has to be entered
        // and the password guards that change.
        Flow f(welcomedWith(QString()), LockRig::Password, false);
        OnboardingFlow &flow = *f.flow;
        QCOMPARE(flow.step(), int(OnboardingFlow::Gmail));
        // Nothing is stored, so there is no address to lock; the field may be edited, but the step
        // is not ready before the password is proved.
        QVERIFY(!flow.gmailLocked());
        QVERIFY(flow.gmailNeedsPassword());
        flow.setGmail(QStringLiteral("someone.else@gmail.com"));
        QVERIFY(!flow.ready());
        QVERIFY(!flow.continueEnabled());

        flow.setCurrentPassword(QStringLiteral("not it 1"));
        flow.next();
        // The password is checked asynchronously, so the error appears some time after the press.
        QTRY_COMPARE(flow.gmailPasswordError(), OnboardingFlow::wrongCurrentPasswordText());
        QVERIFY(flow.gmailNeedsPassword());
        QCOMPARE(flow.step(), int(OnboardingFlow::Gmail));

        flow.setCurrentPassword(LockRig::Password);
        // Editing the password clears the old error before the next check.
        QCOMPARE(flow.gmailPasswordError(), QString());
        flow.next();
        // The first accepted press only proves the password and stays on the step; it takes a
        // second one to go on to the code.
        QTRY_VERIFY(!flow.gmailNeedsPassword());
        QCOMPARE(flow.step(), int(OnboardingFlow::Gmail));
        QVERIFY(flow.ready());
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::GmailCode));
        // The password exists: the code step is the last.
        QCOMPARE(flow.nextStep(OnboardingFlow::GmailCode), -1);
    }

    // A user welcomed before needs only the password: setting it must not end the gate before the
    // finish has written the answers and turned the greeting on.
    void aReturningUserKeepsTheFlowUntilItsFinish()
    {
        Flow f(welcomedWith(Gmail), QString(), true);
        OnboardingFlow &flow = *f.flow;
        QSignalSpy closing(&flow, &OnboardingFlow::closingStarted);
        QCOMPARE(flow.step(), int(OnboardingFlow::Gmail));
        // The address is verified already, so this goes from the Gmail step directly to the
        // password.
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::Password));
        flow.setPassword(GoodPassword);
        flow.setPasswordAgain(GoodPassword);
        flow.next();
        QTRY_COMPARE(closing.count(), 1);
        QVERIFY(f.store->securityState().hasPassword());
        // The password is set, yet the gate stays up: it falls only with closingFinished below.
        QVERIFY(f.store->needsOnboarding());
        flow.closingFinished();
        QVERIFY(!f.store->needsOnboarding());
        QVERIFY(f.store->showWelcomeGreeting());
    }

    void aStoredAddressBehindAPasswordStaysAsItIs()
    {
        Flow f(welcomedWith(QStringLiteral("Mira@Gmail.com")), LockRig::Password, false);
        OnboardingFlow &flow = *f.flow;
        // Here an address is stored, so the field is locked and no password is asked for. What is
        // set on it is ignored, and the stored capitals stay.
        QVERIFY(flow.gmailLocked());
        QVERIFY(!flow.gmailNeedsPassword());
        flow.setGmail(QStringLiteral("other@gmail.com"));
        QCOMPARE(flow.gmail(), QStringLiteral("Mira@Gmail.com"));
    }

    // The finish writes the answers, the consent and the join date, and nothing else.
    void theFinishWritesExactlyItsKeys()
    {
        boost::json::object settings;
        // An older version, so the finish has something to replace; the volume and the backdrop
        // stand for settings it must leave alone.
        settings["seen_version"] = "1.0.9";
        settings["volume"] = 0.5;
        settings["backdrop"] = "dusk";
        Flow f(settings);
        // Saved once before the comparison, so that keys the store writes by itself are in the
        // earlier copy and do not count as changes.
        f.store->saveSettings();
        const boost::json::object before = f.fixture.file(QStringLiteral("settings.json"));

        OnboardingFlow &flow = *f.flow;
        QSignalSpy closing(&flow, &OnboardingFlow::closingStarted);
        flow.next();                       // Get started
        flow.continueWithoutSpotify();
        flow.setHeardFrom(QStringLiteral("Other"));
        // The spaces around this answer, the name and the address are there to be trimmed; the
        // values read from the file at the end have none.
        flow.setOtherText(QStringLiteral("  A podcast "));
        flow.next();
        flow.setAgeRange(QStringLiteral("25–34"));
        flow.next();
        flow.setUserName(QStringLiteral(" Sam "));
        flow.next();
        flow.setGmail(QStringLiteral(" Sam.Vale@Gmail.com "));
        flow.next();
        QCOMPARE(flow.step(), int(OnboardingFlow::GmailCode));
        // Done in two parts, as on the code step: the lock verifies the address first, then the
        // flow is told and moves on.
        f.verify(flow.codeAddress());
        flow.codeVerified();
        QCOMPARE(flow.step(), int(OnboardingFlow::Password));
        flow.setPassword(GoodPassword);
        flow.setPasswordAgain(GoodPassword);
        flow.next();
        QTRY_COMPARE(closing.count(), 1);
        QVERIFY(f.store->needsOnboarding()); // nothing written before the closing motion ends
        // The clock stands still from here on, so both time stamps in the file must equal this
        // value exactly.
        const qint64 finishedAt = f.fixture.clock.nowMs();
        flow.closingFinished();
        // A repeated call must change nothing more.
        flow.closingFinished();

        QVERIFY(!f.store->needsOnboarding());
        QVERIFY(f.store->showWelcomeGreeting());
        const boost::json::object after = f.fixture.file(QStringLiteral("settings.json"));
        QStringList changed;
        for (const auto &entry : after) {
            // Null for a key that was not there before, so new keys count as changed just like
            // different values.
            const auto *old = before.if_contains(entry.key());
            if (!old || *old != entry.value())
                changed << QString::fromUtf8(entry.key().data(), int(entry.key().size()));
        }
        // The loop above walks only the new file and would miss a key that disappeared; this one
        // catches that.
        for (const auto &entry : before)
            QVERIFY2(after.contains(entry.key()), entry.key().data());
        // The object keeps its keys in order of insertion, so the names are sorted to match the
        // alphabetical list.
        changed.sort();
        // No key for the password is among them: it goes to the lock and not into the settings.
        QCOMPARE(changed, QStringList({"age_range", "heard_from", "joined_at", "legal_at", "legal_version", "seen_version",
                                       "user_email", "user_name", "welcomed"}));
        QCOMPARE(after.at("user_name").as_string(), "Sam");
        QCOMPARE(after.at("user_email").as_string(), "sam.vale@gmail.com");
        QCOMPARE(after.at("heard_from").as_string(), "A podcast");
        QCOMPARE(after.at("age_range").as_string(), "25–34");
        QCOMPARE(after.at("welcomed").as_bool(), true);
        QCOMPARE(after.at("legal_version").to_number<qint64>(), 1);
        QCOMPARE(after.at("seen_version").as_string(), "1.1.2");
        QCOMPARE(after.at("legal_at").to_number<qint64>(), finishedAt);
        QCOMPARE(after.at("joined_at").to_number<qint64>(), finishedAt);
    }

    void withReduceMotionNoGreetingFollows()
    {
        boost::json::object settings;
        settings["reduce_motion"] = true;
        settings["user_email"] = Gmail.toStdString();
        // Password and verified address both exist, so the Gmail step is the last and a single
        // press finishes, with no password left to set and nothing to wait for.
        Flow f(settings, LockRig::Password, true);
        OnboardingFlow &flow = *f.flow;
        flow.showStep(OnboardingFlow::Gmail);
        QCOMPARE(flow.continueLabel(), QStringLiteral("Start listening"));
        flow.next();
        QVERIFY(flow.finishing());
        flow.closingFinished();
        QVERIFY(!f.store->needsOnboarding());
        // The same finish as elsewhere, but the reduced motion setting keeps the greeting from
        // being turned on.
        QVERIFY(!f.store->showWelcomeGreeting());
    }
};

// The flow needs an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(OnboardingFlowTest)
#include "onboarding_flow_test.moc"
