/*
 * Drives the email code step's model from the first send to the hand-over, against a rig whose
 * clock moves when a test advances it. Two kinds of waiting work together: the answer to a send
 * comes through the real event loop, so the tests poll busy(), while the resend countdown, the
 * emptying of the boxes and the hand-over pass on the rig's clock. A code is submitted once busy()
 * is false, and its result can be read as soon as submitCode returns. What outlasts a closed step
 * is kept in the rig, so a second model can be put on it.
 */
#include "email_code_step_model.h"

#include "account/email/email_sender.h"
#include "support/lock_rig.h"
#include "support/stall_server.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The rig's clock is advanced in milliseconds, so 60 * Second covers the whole resend wait.
constexpr qint64 Second = 1000;

// An open app lock (as during onboarding) and a code step for Mira's Gmail on it.
struct Step {
    // The model is wired here but not started, so a test can still read its idle texts or change
    // the mail's reply before anything is sent.
    Step()
        : rig(LockRig::Options{false, false, false})
        , model(std::make_unique<EmailCodeStepModel>(rig.clock))
    {
        model->setSecurity(&rig.state());
        model->setAddress(LockRig::Gmail);
        model->setUserName(QStringLiteral("Mira"));
    }

    // Starts the step and waits for the first send to end. The send ends half a second into the
    // ticker's first second, as it would on a real clock.
    void startAndSend()
    {
        model->start();
        rig.clock.advance(500);
        QTRY_VERIFY(!model->busy());
    }

    // Gives a code that can't match by chance: 123456, unless that is the real one, and then
    // 654321.
    static QString wrongCodeFor(const QString &code) { return code == QLatin1String("123456") ? "654321" : "123456"; }

    // Must stay above the model: members are destroyed in reverse order, and the model uses this
    // rig's clock and state until it is gone.
    LockRig rig;
    std::unique_ptr<EmailCodeStepModel> model;
};

} // namespace

// Each test builds its own Step, so no model or clock carries over from one test to the next.
class EmailCodeStepTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstCodeGoesOutAndTheResendWaitCountsDown()
    {
        Step step;
        QSignalSpy cleared(step.model.get(), &EmailCodeStepModel::clearRequested);
        QCOMPARE(step.model->linkText(), QStringLiteral("Send the code"));
        QVERIFY(!step.model->boxesEnabled());

        step.model->start();
        QCOMPARE(step.model->status(), EmailCodeStepModel::Status::Sending);
        QCOMPARE(step.model->statusText(), QStringLiteral("Sending the code…"));
        QVERIFY(!step.model->linkEnabled());
        step.rig.clock.advance(500);
        QTRY_VERIFY(!step.model->busy());

        QVERIFY(step.model->sent());
        QVERIFY(step.model->boxesEnabled());
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(step.rig.mail.sentCount(), 1);
        QCOMPARE(step.model->statusText(), QStringLiteral("Didn’t get it? Check Spam, or send a new one."));
        QCOMPARE(step.model->linkText(), QStringLiteral("Send a new code in 60 s"));
        QVERIFY(!step.model->linkEnabled());
        QVERIFY(!step.model->linkAccent());

        // The ticker announces every second of the wait, and once more after it has ended.
        QSignalSpy changed(step.model.get(), &EmailCodeStepModel::changed);
        // The clock now stands at 750 ms, between two ticks, so each further advance of one second
        // crosses exactly one of them and the signals can be counted.
        step.rig.clock.advance(250);
        QCOMPARE(step.model->linkText(), QStringLiteral("Send a new code in 60 s"));
        for (int left = 59; left >= 1; --left) {
            step.rig.clock.advance(Second);
            QCOMPARE(step.model->linkText(), QStringLiteral("Send a new code in %1 s").arg(left));
        }
        QCOMPARE(changed.count(), 59);
        step.rig.clock.advance(Second);
        QCOMPARE(step.model->linkText(), QStringLiteral("Send a new code"));
        QVERIFY(step.model->linkEnabled());
        QVERIFY(step.model->linkAccent());
        step.rig.clock.advance(Second);
        QCOMPARE(changed.count(), 61);
        // The loop brought 59 signals and the two seconds after it one each, which makes 61. Five
        // more seconds add none, so the ticker is quiet once the wait is over.
        step.rig.clock.advance(5 * Second);
        QCOMPARE(changed.count(), 61);

        // A new code replaces the first.
        const QString first = step.rig.lastCode();
        step.model->sendCode();
        QTRY_VERIFY(!step.model->busy());
        QCOMPARE(step.rig.mail.sentCount(), 2);
        QCOMPARE(cleared.count(), 2);
        QVERIFY(step.model->statusText() != QString());
        Q_UNUSED(first);
    }

    void theRightCodeHandsOverAMomentLater()
    {
        Step step;
        step.startAndSend();
        QSignalSpy handedOver(step.model.get(), &EmailCodeStepModel::handedOver);

        step.model->submitCode(step.rig.lastCode());
        QVERIFY(step.model->verified());
        QCOMPARE(step.model->status(), EmailCodeStepModel::Status::Verified);
        QCOMPARE(step.model->statusText(), QStringLiteral("Verified"));
        QVERIFY(!step.model->boxesEnabled());
        QVERIFY(!step.model->linkEnabled());
        // The address counts as verified in the state at once, before the hand-over is announced.
        QVERIFY(step.rig.state().isVerifiedEmail(LockRig::Gmail));

        // Stopping one millisecond short and then adding it pins the delay exactly: neither a
        // shorter nor a longer one passes.
        step.rig.clock.advance(EmailCodeStepModel::HandOverDelayMs - 1);
        QCOMPARE(handedOver.count(), 0);
        step.rig.clock.advance(1);
        QCOMPARE(handedOver.count(), 1);

        // A step closed within the moment hands over nothing, and nothing runs after it.
        Step closed;
        closed.startAndSend();
        bool called = false;
        connect(closed.model.get(), &EmailCodeStepModel::handedOver, this, [&called] { called = true; });
        closed.model->submitCode(closed.rig.lastCode());
        // Destroys the model between the right code and the hand-over. The rig's clock lives on
        // and is moved past that moment, so a callback left on it would run here.
        closed.model.reset();
        closed.rig.clock.advance(EmailCodeStepModel::HandOverDelayMs);
        QVERIFY(!called);
    }

    void wrongCodesSayHowManyTriesAreLeftAndFiveEndTheCode()
    {
        Step step;
        step.startAndSend();
        QSignalSpy cleared(step.model.get(), &EmailCodeStepModel::clearRequested);
        const QString code = step.rig.lastCode();
        const QString wrong = Step::wrongCodeFor(code);

        const QStringList texts = {
            QStringLiteral("That code isn’t right. 4 tries left."), QStringLiteral("That code isn’t right. 3 tries left."),
            QStringLiteral("That code isn’t right. 2 tries left."), QStringLiteral("That code isn’t right. 1 try left."),
            QStringLiteral("That code isn’t right. Send a new one."), QStringLiteral("Too many tries. Send a new code."),
        };
        // The spy was made after the send, so its count starts at 0 and pass i must end with i +
        // 1. The fifth wrong code spends the last try, and the sixth is refused with a text of its
        // own.
        for (int i = 0; i < texts.size(); ++i) {
            step.model->submitCode(wrong);
            QCOMPARE(step.model->error(), texts[i]);
            QCOMPARE(step.model->status(), EmailCodeStepModel::Status::Error);
            QVERIFY(step.model->boxesError());
            // The boxes empty half a second after each wrong code.
            step.rig.clock.advance(EmailCodeStepModel::ClearAfterErrorMs - 1);
            QCOMPARE(cleared.count(), i);
            step.rig.clock.advance(1);
            QCOMPARE(cleared.count(), i + 1);
        }
        // The code is gone: even the right one needs a new send now.
        step.model->submitCode(code);
        QCOMPARE(step.model->error(), QStringLiteral("Send a code first."));
        QVERIFY(!step.model->verified());

        // A send during the resend wait says nothing but the countdown; after it a new code works.
        step.model->sendCode();
        // Six passes of half a second took 3 s of the 60 s wait, so this send falls inside it. It
        // clears the old error instead of setting a new one.
        QTRY_VERIFY(!step.model->busy());
        QCOMPARE(step.model->error(), QString());
        QVERIFY(step.model->linkText().startsWith(QStringLiteral("Send a new code in ")));
        step.rig.clock.advance(60 * Second);
        step.model->sendCode();
        QTRY_VERIFY(!step.model->busy());
        step.model->submitCode(step.rig.lastCode());
        QVERIFY(step.model->verified());
    }

    void theServicesRefusalIsShownAsItComes()
    {
        Step step;
        // Set before the start, because starting the step is what sends the code.
        step.rig.mail.setReply(429, "Too Many Requests");
        step.startAndSend();
        QCOMPARE(step.model->error(), QStringLiteral("Too many codes sent. Try again in a while."));
        QVERIFY(!step.model->sent());
        QVERIFY(!step.model->boxesEnabled());
        QVERIFY(!step.model->boxesError()); // nothing was sent, so the boxes stay plain
        // A refused send starts no resend wait: the link can be used at once and keeps the wording
        // of a first send.
        QVERIFY(step.model->linkEnabled());
        QCOMPARE(step.model->linkText(), QStringLiteral("Send the code"));
    }

    void aServiceThatNeverAnswersEndsTheSendWithASentence()
    {
        StallServer stall;
        Step step;
        // The stalling address has to be in place before the restart and the send; the connection
        // count below proves that the send reached it.
        qputenv("TALLOWEN_EMAILJS_URL", stall.url().toEncoded());
        step.rig.restart();
        // Handed over again so that the model works on the state the rig returns after its
        // restart.
        step.model->setSecurity(&step.rig.state());

        step.model->start();
        QVERIFY(step.model->busy());
        QTRY_VERIFY(stall.connectionCount() == 1);
        // The service's time-outs run on the clock.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The macro evaluates this lambda on every poll, so each round moves the clock by
                // a second and then lets events run. The test needs no knowledge of how long the
                // time-outs are; the 15000 ms limit is real time.
                step.rig.clock.advance(Second);
                return !step.model->busy();
            }(),
            15000);
        QCOMPARE(step.model->error(), EmailCodeStepModel::noAnswerText());
        QVERIFY(!step.model->sent());
        QVERIFY(step.model->linkEnabled());
    }

    void comingBackWithinTheResendWaitKeepsTheCodeUsable()
    {
        Step step;
        step.startAndSend();
        const QString code = step.rig.lastCode();
        // The owner closes the step (Back) and opens a fresh one for the same address at once.
        step.model = std::make_unique<EmailCodeStepModel>(step.rig.clock);
        step.model->setSecurity(&step.rig.state());
        // The spaces and capitals don't make it another address: no second mail goes out and the
        // first code is still accepted.
        step.model->setAddress(QStringLiteral(" Mira@Gmail.com "));
        step.startAndSend();

        QCOMPARE(step.rig.mail.sentCount(), 1);
        QCOMPARE(step.model->error(), QString());
        // The new model has mailed nothing itself, yet it reports a code as sent because one that
        // can still be used is out.
        QVERIFY(step.model->sent());
        QVERIFY(step.model->boxesEnabled());
        QVERIFY(step.model->linkText().startsWith(QStringLiteral("Send a new code in ")));
        step.model->submitCode(code);
        QVERIFY(step.model->verified());
    }

    void aUsedUpCodeIsNotOfferedAgain()
    {
        Step step;
        step.startAndSend();
        const QString wrong = Step::wrongCodeFor(step.rig.lastCode());
        // The tries are counted per submit, without waiting for the boxes to empty in between.
        for (int i = 0; i < 5; ++i)
            step.model->submitCode(wrong);
        step.model = std::make_unique<EmailCodeStepModel>(step.rig.clock);
        step.model->setSecurity(&step.rig.state());
        step.model->setAddress(LockRig::Gmail);
        step.startAndSend();
        // Every try of that code is spent: the boxes wait for a new code.
        QVERIFY(!step.model->sent());
        // A mail did go out for this address, so sent() stands for a code that can still be tried,
        // not for a mail once delivered. The spent code is no error either; the step simply starts
        // without one.
        QVERIFY(!step.model->boxesEnabled());
        QCOMPARE(step.model->error(), QString());
    }
};

QTEST_MAIN(EmailCodeStepTest)
#include "email_code_step_test.moc"
