/*
 * Runs the models behind the password, two-step and Gmail dialogs against a lock state or store
 * from the support rigs, with e-mail going to a fake service. A test hands the model its lock or
 * store, fills in the entries, submits, and lets Qt's event loop run until the asynchronous
 * password work has answered. The outcome is then checked on both sides: busy, error and done on
 * the model, and the password, activity log and sent mails behind it.
 */
#include "change_gmail_dialog_model.h"
#include "password_dialog_model.h"
#include "two_step_off_dialog_model.h"

#include "support/fakes/emailjs/fake_email_js.h"
#include "support/lock_rig.h"
#include "support/store_fixture.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

namespace {

// The titles of the alert e-mails that went out.
QStringList alertTitles(const FakeEmailJs &mail)
{
    // Mails that carry a code parameter are skipped, so a verification code sent along the way
    // doesn't count as an alert.
    QStringList titles;
    for (const FakeEmailJs::Email &email : mail.sent()) {
        if (email.parameter(QStringLiteral("code")).isEmpty())
            titles.append(email.parameter(QStringLiteral("title")));
    }
    return titles;
}

// Alerts go out in the background, so a test waits here before it reads alertTitles; an empty list
// read too early would prove nothing. After 10 s it gives up and returns false, which the callers'
// QVERIFY turns into a failure.
bool waitUntilAlertsSent(SecurityState &state)
{
    return QTest::qWaitFor([&state] { return state.alertsInFlight() == 0; }, 10000);
}

} // namespace

class SecurityDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setTheFirstPassword()
    {
        LockRig rig(LockRig::Options{.password = false, .twoStep = false, .verifiedGmail = false});
        PasswordDialogModel dialog;
        dialog.setSecurity(&rig.state());
        QVERIFY(!dialog.changing());
        QCOMPARE(dialog.title(), QStringLiteral("Set a password"));

        dialog.setNewPassword(QStringLiteral("amber lantern 58"));
        QCOMPARE(dialog.message(), QString()); // nothing typed again yet
        QVERIFY(!dialog.canSave());
        // One character short of the first entry, so the mismatch message shows and saving stays
        // blocked.
        dialog.setRepeatedPassword(QStringLiteral("amber lantern 5"));
        QCOMPARE(dialog.message(), QStringLiteral("They don’t match yet."));
        QVERIFY(!dialog.canSave());
        dialog.submit(); // refused as it stands
        QVERIFY(!dialog.busy());
        dialog.setRepeatedPassword(QStringLiteral("amber lantern 58"));
        QCOMPARE(dialog.message(), QString());
        QVERIFY(dialog.canSave()); // no current password is asked for

        // The spy has to exist before submit(), or an early done would go uncounted.
        QSignalSpy done(&dialog, &PasswordDialogModel::done);
        dialog.submit();
        // submit() raises busy before it returns; the event loop hasn't turned yet at this point.
        QVERIFY(dialog.busy());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 15000);
        QVERIFY(!dialog.busy());
        QVERIFY(rig.state().hasPassword());
        // recentActivity() lists the newest entry first, so first() is the event this save logged.
        QCOMPARE(rig.state().recentActivity().first().kind, SecurityEvent::passwordSet);
        QVERIFY(waitUntilAlertsSent(rig.state()));
        QCOMPARE(alertTitles(rig.mail), QStringList()); // a first password mails nobody
    }

    void changeThePassword()
    {
        LockRig rig;
        // unlock() is a coroutine, and waitFor runs the event loop until it has a result. The
        // answer ok, not needsCode, also shows that the default rig starts with two-step off.
        QCOMPARE(QCoro::waitFor(rig.state().unlock(LockRig::Password, false)), UnlockResult::ok);
        PasswordDialogModel dialog;
        dialog.setSecurity(&rig.state());
        QVERIFY(dialog.changing());
        QCOMPARE(dialog.title(), QStringLiteral("Change your password"));
        dialog.setNewPassword(QStringLiteral("amber lantern 58"));
        dialog.setRepeatedPassword(QStringLiteral("amber lantern 58"));
        QVERIFY(!dialog.canSave()); // the current password is still empty

        // Enter in the last field runs the save anyway, and the lock refuses the empty password.
        QSignalSpy changes(&dialog, &PasswordDialogModel::changed);
        dialog.submit();
        // This wait also ends at once if no save was ever started, so the error compared next is
        // what shows that the lock answered.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 15000);
        QCOMPARE(dialog.error(), QStringLiteral("Your current password isn’t right."));
        QCOMPARE(dialog.message(), dialog.error());
        QCOMPARE(dialog.newPassword(), QStringLiteral("amber lantern 58")); // the entries stay

        dialog.setCurrentPassword(QStringLiteral("not it 4"));
        dialog.submit();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 15000);
        QCOMPARE(dialog.error(), QStringLiteral("Your current password isn’t right."));

        QSignalSpy done(&dialog, &PasswordDialogModel::done);
        // The new password and its repeat were kept through both refusals, so correcting this one
        // field is enough to make the dialog savable.
        dialog.setCurrentPassword(LockRig::Password);
        QVERIFY(dialog.canSave());
        dialog.submit();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 15000);
        QVERIFY(!dialog.busy());
        QCOMPARE(rig.state().recentActivity().first().kind, SecurityEvent::passwordChanged);
        // Asks the lock itself, since done alone wouldn't show which password it now accepts.
        QVERIFY(QCoro::waitFor(rig.state().checkPassword(QStringLiteral("amber lantern 58"))));
        QVERIFY(waitUntilAlertsSent(rig.state()));
        QCOMPARE(alertTitles(rig.mail), QStringList{QStringLiteral("Your Tallowen password was changed")});
    }

    void twoStepOffWithAWrongPassword()
    {
        LockRig rig;
        QCOMPARE(QCoro::waitFor(rig.state().unlock(LockRig::Password, false)), UnlockResult::ok);
        // Two-step has to be on first, or there would be nothing for the dialog to turn off and
        // the check after the wrong password would mean nothing.
        QVERIFY(rig.state().turnOnTwoStep());
        TwoStepOffDialogModel dialog;
        dialog.setSecurity(&rig.state());
        QSignalSpy done(&dialog, &TwoStepOffDialogModel::done);

        // The password is passed in with the call, unlike in the password dialog, where setters
        // fill the fields before submit().
        dialog.confirm(QStringLiteral("not it 4"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 15000);
        QCOMPARE(dialog.error(), QStringLiteral("That’s not your password."));
        QVERIFY(rig.state().twoStep());
        QCOMPARE(done.count(), 0);

        dialog.confirm(LockRig::Password);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 15000);
        QVERIFY(!dialog.busy());
        QVERIFY(!rig.state().twoStep());
        QCOMPARE(rig.state().recentActivity().first().kind, SecurityEvent::twoStepOff);
    }

    void theGmailChangesWhenTheCodeIsRight()
    {
        FakeEmailJs mail;
        // Exported before the fixture builds the store, so the store's mails end up in this fake,
        // where lastCodeFor finds them.
        mail.exportEnvironment();
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        SecurityStateInterface &security = store.securityState();
        const QString old = store.userEmail();
        QCoro::waitFor(security.sendEmailCode(old, QString()));
        // The star needs a code already mailed to that address, hence the awaited send just
        // before.
        QVERIFY(security.verifyEmailCode(old, *mail.lastCodeFor(old)));
        // Moves the fixture's clock by hand, so the second code is asked for 61 s after the first
        // without any real waiting.
        fixture.clock.advance(61'000);

        // Held by pointer so that it can be destroyed in the middle of the test.
        auto dialog = std::make_unique<ChangeGmailDialogModel>();
        dialog->setStore(&store);
        // The blanks around the address go and capitals become lower case, while the dot before
        // the at sign stays. Later lookups by address use this cleaned form.
        dialog->setAddress(QStringLiteral(" Robin.Vale@Gmail.com "));
        QCOMPARE(dialog->address(), QStringLiteral("robin.vale@gmail.com"));

        dialog->checkPassword(QStringLiteral("not it 4"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->busy(), 15000);
        QVERIFY(!dialog->passwordOk());
        QCOMPARE(dialog->error(), QStringLiteral("That’s not your password."));
        dialog->checkPassword(QStringLiteral("correct horse battery"));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->passwordOk(), 15000);
        QCOMPARE(dialog->error(), QString());

        // The code step mails the new address; its right code is the change, whatever the dialog
        // does next.
        QCoro::waitFor(security.sendEmailCode(dialog->address(), QString()));
        QVERIFY(security.verifyEmailCode(dialog->address(), *mail.lastCodeFor(dialog->address())));
        QVERIFY(dialog->confirmed());
        dialog.reset();
        QCOMPARE(store.userEmail(), QStringLiteral("robin.vale@gmail.com"));
        QVERIFY(security.isVerifiedEmail(QStringLiteral("robin.vale@gmail.com")));
        int changed = 0;
        // Counts over the whole log instead of looking at first(), so a second entry for the same
        // change would give 2 and fail.
        for (const ActivityEntry &entry : security.recentActivity())
            changed += entry.kind == SecurityEvent::emailChanged ? 1 : 0;
        QCOMPARE(changed, 1); // logged once, by the verification
        // Waits for the title itself, as other alerts may be among the mails too.
        QVERIFY(QTest::qWaitFor([&] { return alertTitles(mail).contains(QStringLiteral("Your Tallowen Gmail was changed")); }, 10000));
    }

    void aGmailChangeWithoutAPasswordSkipsTheFirstStep()
    {
        FakeEmailJs mail;
        mail.exportEnvironment();
        StoreFixture fixture;
        AppStore &store = fixture.startWith(boost::json::object{{"user_email", "mira@gmail.com"}});
        QVERIFY(!store.securityState().hasPassword());
        ChangeGmailDialogModel dialog;
        dialog.setStore(&store);
        dialog.setAddress(QStringLiteral("robin@gmail.com"));
        // With no password on this store there is nothing to compare, so the step passes with an
        // empty entry.
        dialog.checkPassword(QString());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.passwordOk(), 5000);
        QVERIFY(!dialog.busy());
        // A code that some other step verified before the password was no part of this change.
        QVERIFY(!dialog.confirmed());
    }
};

// Needs no GUI application, as these are plain models. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(SecurityDialogsTest)
#include "security_dialogs_test.moc"
