/*
 * Checks what the security section of the settings shows: the wording, icon and colour of logged
 * events, the short time texts, and the rows for password, Gmail, two-step and this PC. The text
 * functions are pure and run from tables, with the present time and the time zone passed in. The
 * section model is tested over a lock from LockRig and shares the rig's clock, so a test can move
 * time by hand. A row's text comes from the lock's state together with the address given to
 * setUserEmail, so the tests set both before they read it.
 */
#include "security_activity_texts.h"
#include "security_section_model.h"

#include "support/lock_rig.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>

namespace {

// A fixed zone keeps the expected clock times the same on any PC, and its clock changes give days
// of 23 and 25 hours to test with.
const QTimeZone Berlin("Europe/Berlin");

// Turns a wall-clock time in Berlin into the milliseconds since the epoch that the log entries
// use.
qint64 at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Berlin).toMSecsSinceEpoch();
}

} // namespace

class SecuritySectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeTexts_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
        const qint64 noon = at(2026, 11, 7, 12, 0);
        QTest::newRow("30 s ago") << noon - 30'000 << noon << QStringLiteral("Just now");
        // The limit is a full minute: 59.9 s is still "Just now", while 60 s already gives the
        // clock time.
        QTest::newRow("59.9 s ago") << noon - 59'900 << noon << QStringLiteral("Just now");
        QTest::newRow("a minute ago") << noon - 60'000 << noon << QStringLiteral("11:59");
        // A time ahead of the present, as after the PC's clock was set back, is treated as new
        // instead of giving a negative age.
        QTest::newRow("in the future") << noon + 90'000 << noon << QStringLiteral("Just now");
        QTest::newRow("this morning") << at(2026, 11, 7, 8, 5) << noon << QStringLiteral("08:05");
        // Midnight already belongs to the new day, so no "Yesterday" appears.
        QTest::newRow("just after midnight") << at(2026, 11, 7, 0, 0) << noon << QStringLiteral("00:00");
        // Fifteen minutes apart, yet on different dates: the calendar day decides, not the hours
        // passed.
        QTest::newRow("23:50 yesterday") << at(2026, 11, 6, 23, 50) << at(2026, 11, 7, 0, 5)
                                         << QStringLiteral("Yesterday 23:50");
        // The clocks went forward in the night: that calendar day had 23 hours.
        QTest::newRow("yesterday, a 23-hour day") << at(2026, 3, 29, 0, 10) << at(2026, 3, 30, 0, 30)
                                                  << QStringLiteral("Yesterday 00:10");
        // The 25th lasted 25 hours, so 48 h 20 min lie between the two times. Dividing by 24 hours
        // would make that two days, but by the calendar it is yesterday.
        QTest::newRow("yesterday, a 25-hour day") << at(2026, 10, 25, 0, 10) << at(2026, 10, 26, 23, 30)
                                                  << QStringLiteral("Yesterday 00:10");
        // The reverse case: one minute, a 25-hour day and another minute make 25 h 2 min, less
        // than two days of 24 hours, yet the date is two days back.
        QTest::newRow("two days back over a 25-hour day") << at(2026, 10, 24, 23, 59) << at(2026, 10, 26, 0, 1)
                                                          << QStringLiteral("24 Oct 23:59");
        QTest::newRow("last week") << at(2026, 10, 31, 9, 7) << noon << QStringLiteral("31 Oct 09:07");
        // The day has no leading zero while hours and minutes keep theirs.
        QTest::newRow("last year, no year shown") << at(2025, 1, 2, 18, 45) << noon << QStringLiteral("2 Jan 18:45");
    }

    void timeTexts()
    {
        QFETCH(qint64, time);
        QFETCH(qint64, now);
        QFETCH(QString, text);
        QCOMPARE(SecurityActivityTexts::securityTimeText(time, now, Berlin), text);
    }

    void eventTexts_data()
    {
        // The event travels through the table as an int and is turned back into a SecurityEvent
        // when the row is fetched.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        const QColor green = SecurityActivityTexts::Green, red = SecurityActivityTexts::Red;
        const QColor amber = SecurityActivityTexts::Amber, dark = SecurityActivityTexts::Dark;
        const QString remembered = QStringLiteral("remembered for 30 days");
        // Plain literals fit the QString columns, since Qt Test converts them when they are
        // streamed into a row.
        QTest::newRow("unlocked") << int(SecurityEvent::unlocked) << QString() << "Opened with the password" << "lock-open" << green;
        // A detail is added in brackets after the event's own text; without one the brackets are
        // left out as well.
        QTest::newRow("unlocked, remembered") << int(SecurityEvent::unlocked) << remembered
                                              << "Opened with the password (remembered for 30 days)" << "lock-open" << green;
        QTest::newRow("sign-in code, remembered")
            << int(SecurityEvent::signInCode) << remembered << "Opened with the password and an email code (remembered for 30 days)"
            << "shield-check" << green;
        QTest::newRow("wrong password") << int(SecurityEvent::wrongPassword) << QString() << "Wrong password typed" << "error" << red;
        QTest::newRow("locked out") << int(SecurityEvent::lockedOut) << QString() << "Too many wrong passwords: a wait started"
                                    << "shield-x" << red;
        QTest::newRow("password set") << int(SecurityEvent::passwordSet) << QString() << "Password created" << "password" << amber;
        QTest::newRow("password changed") << int(SecurityEvent::passwordChanged) << QString() << "Password changed" << "password"
                                          << amber;
        QTest::newRow("password reset") << int(SecurityEvent::passwordReset) << QString() << "Password reset with an email code"
                                        << "password" << amber;
        // For the Gmail events the detail is an address, and it is masked before it is shown: the
        // eight characters before the at sign become the first, six dots and the last.
        QTest::newRow("Gmail verified, the address masked")
            << int(SecurityEvent::emailVerified) << QStringLiteral("mira.sol@gmail.com") << "Gmail verified (m••••••l@gmail.com)"
            << "mail" << amber;
        QTest::newRow("Gmail changed") << int(SecurityEvent::emailChanged) << QStringLiteral("ab@gmail.com")
                                       << "Gmail changed (a•b@gmail.com)" << "mail" << amber;
        QTest::newRow("two-step on") << int(SecurityEvent::twoStepOn) << QString() << "Two-step sign-in turned on" << "shield-check"
                                     << green;
        QTest::newRow("two-step off") << int(SecurityEvent::twoStepOff) << QString() << "Two-step sign-in turned off"
                                      << "shield-off" << red;
        QTest::newRow("PC forgotten") << int(SecurityEvent::forgotPc) << QString() << "This PC forgotten" << "computer" << dark;
        QTest::newRow("signed out everywhere") << int(SecurityEvent::signedOutEverywhere) << QString() << "Signed out everywhere"
                                               << "log-out" << red;
    }

    void eventTexts()
    {
        QFETCH(int, kind);
        const auto event = SecurityEvent(kind);
        QFETCH(QString, detail);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QColor, colour);
        // The 0 stands where the entry keeps its time. It appears in none of the expected texts,
        // because the time has its own function.
        QCOMPARE(SecurityActivityTexts::securityEventText(ActivityEntry{event, 0, detail}), text);
        QCOMPARE(SecurityActivityTexts::iconOf(event), icon);
        QCOMPARE(SecurityActivityTexts::colourOf(event), colour);
    }

    void noPasswordAndNoGmail()
    {
        // A lock with nothing set up, and setUserEmail is never called, so the section has no
        // address either.
        LockRig rig(LockRig::Options{.password = false, .twoStep = false, .verifiedGmail = false});
        SecuritySectionModel section(rig.clock);
        section.setSecurity(&rig.state());
        QCOMPARE(section.passwordSubtitle(), QStringLiteral("Not set yet."));
        QCOMPARE(section.passwordAction(), QStringLiteral("Set a password"));
        QCOMPARE(section.gmailTitle(), QStringLiteral("Gmail not verified"));
        QCOMPARE(section.gmailSubtitle(), QStringLiteral("No Gmail address yet."));
        // There is no address a code could be sent to, so verifying isn't offered.
        QVERIFY(!section.canVerifyGmail());
        QVERIFY(!section.twoStepEnabled());
        QCOMPARE(section.twoStepSubtitle(), QStringLiteral("Verify your Gmail first to turn this on."));
        QVERIFY(!section.hasPassword()); // no "Lock Tallowen now"
        QCOMPARE(section.activitySubtitle(), QStringLiteral("Nothing yet."));
        QVERIFY(!section.hasActivity());
        // The switch is greyed out, but a direct call is refused as well, so the rule doesn't rest
        // on the page alone.
        QVERIFY(!section.turnOnTwoStep());
    }

    void aGmailNotVerifiedYet()
    {
        LockRig rig;
        QCOMPARE(QCoro::waitFor(rig.state().unlock(LockRig::Password, false)), UnlockResult::ok);
        SecuritySectionModel section(rig.clock);
        section.setSecurity(&rig.state());
        // The address is trimmed and lower-cased before it is masked. Its name has 11 characters,
        // so nine are hidden, shown as the maximum of eight dots.
        section.setUserEmail(QStringLiteral(" New.Address@gmail.com "));
        QCOMPARE(section.gmailTitle(), QStringLiteral("Gmail not verified"));
        QCOMPARE(section.gmailSubtitle(),
                 QStringLiteral("n••••••••s@gmail.com — a code proves it’s yours (and lets you reset the password)."));
        QVERIFY(section.canVerifyGmail());
        QVERIFY(!section.twoStepEnabled());
        // The rig has this address verified already. Being verified belongs to the address and not
        // to the section, so switching to it changes the rows without a new code.
        section.setUserEmail(LockRig::Gmail);
        QCOMPARE(section.gmailTitle(), QStringLiteral("Gmail verified"));
        QVERIFY(!section.canVerifyGmail());
        QVERIFY(section.twoStepEnabled());
        QCOMPARE(section.twoStepSubtitle(), QStringLiteral("Like Spotify: a code from your Gmail after the password."));
    }

    void twoStepStaysOffAbleAfterTheGmailMoved()
    {
        LockRig rig(LockRig::Options{.password = true, .twoStep = true, .verifiedGmail = true});
        // With two-step on, the right password alone ends in needsCode. The sign-in is then
        // dropped, because the section's rows can be read without finishing it.
        QCOMPARE(QCoro::waitFor(rig.state().unlock(LockRig::Password, false)), UnlockResult::needsCode);
        rig.state().cancelTwoStep();
        SecuritySectionModel section(rig.clock);
        section.setSecurity(&rig.state());
        section.setUserEmail(QStringLiteral("other@gmail.com"));
        QVERIFY(section.twoStepOn());
        // The new address isn't verified, which would normally disable the switch. While two-step
        // is on it has to stay usable, or it could no longer be turned off.
        QVERIFY(section.twoStepEnabled());
        QCOMPARE(section.twoStepSubtitle(), QStringLiteral("On: after the password, a code from your Gmail."));
    }

    void rowsFollowTheLock()
    {
        LockRig rig;
        // The second argument asks to be remembered, which gives both the PC row and the addition
        // in brackets checked below.
        QCOMPARE(QCoro::waitFor(rig.state().unlock(LockRig::Password, true)), UnlockResult::ok);
        SecuritySectionModel section(rig.clock);
        section.setSecurity(&rig.state());
        section.setUserEmail(LockRig::Gmail);
        int changes = 0;
        // Connected after the setup, so the changes caused by setSecurity and setUserEmail aren't
        // counted.
        connect(&section, &SecuritySectionModel::changed, this, [&changes] { ++changes; });

        QCOMPARE(section.pcTitle(), QStringLiteral("This PC is remembered"));
        QCOMPARE(section.activitySubtitle(), QStringLiteral("Opened with the password (remembered for 30 days) · Just now"));
        // Three minutes pass on the rig's clock without any event. The text is worked out anew
        // when it is read, so "Just now" has to be gone; the clock time in its place isn't
        // compared.
        rig.clock.advance(3 * 60'000);
        QVERIFY(section.activitySubtitle().startsWith(QStringLiteral("Opened with the password (remembered for 30 days) · ")));
        QVERIFY(!section.activitySubtitle().endsWith(QStringLiteral("Just now")));

        section.forgetPc();
        QVERIFY(changes > 0);
        QCOMPARE(section.pcTitle(), QStringLiteral("Not remembered on this PC"));
        QCOMPARE(section.pcSubtitle(), QStringLiteral("Tick “Remember me” on the lock screen to skip it for 30 days."));
        // Forgetting the PC is logged too, and as the newest entry it takes over the subtitle,
        // with its age counted from the moved clock.
        QCOMPARE(section.activitySubtitle(), QStringLiteral("This PC forgotten · Just now"));

        // Accepted here because the rig's Gmail is verified, unlike in noPasswordAndNoGmail.
        QVERIFY(section.turnOnTwoStep());
        QVERIFY(section.twoStepOn());
        const QVariantList activity = section.activity();
        // The section lists as many entries as the lock holds, newest first, as maps that QML can
        // read by key.
        QCOMPARE(activity.size(), rig.state().recentActivity().size());
        QCOMPARE(activity.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Two-step sign-in turned on"));
        QCOMPARE(activity.first().toMap().value(QStringLiteral("time")).toString(), QStringLiteral("Just now"));

        section.lockNow();
        // No event loop turn lies between, so lockNow() must lock before it returns.
        QVERIFY(rig.state().isLocked());
    }
};

QTEST_GUILESS_MAIN(SecuritySectionTest)
#include "security_section_test.moc"
