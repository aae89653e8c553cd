#include "account/security/security_state.h"
#include "support/store_fixture.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <boost/json.hpp>

class AppGatesTest : public QObject
{
    Q_OBJECT

private:
    static boost::json::object settings(bool welcomed, bool email, qint64 legalVersion, const char *seenVersion)
    {
        boost::json::object json;
        json["welcomed"] = welcomed;
        if (email)
            json["user_email"] = "mira@gmail.com";
        json["legal_version"] = legalVersion;
        json["seen_version"] = seenVersion;
        return json;
    }

private Q_SLOTS:
    void gatesFollowTheState_data()
    {
        QTest::addColumn<bool>("welcomed");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<qint64>("legalVersion");
        QTest::addColumn<QString>("seenVersion");
        QTest::addColumn<bool>("onboarding");
        QTest::addColumn<bool>("lockScreen");
        QTest::addColumn<bool>("legal");
        QTest::addColumn<bool>("whatsNew");

        QTest::newRow("first start") << false << false << false << false << qint64(0) << "1.1.2" << true << false << false << false;
        QTest::newRow("welcomed, no address") << true << false << true << false << qint64(1) << "1.1.2" << true << false << false << false;
        QTest::newRow("welcomed, no password") << true << true << false << false << qint64(1) << "1.1.2" << true << false << false << false;
        QTest::newRow("all set, unlocked") << true << true << true << false << qint64(1) << "1.1.2" << false << false << false << false;
        QTest::newRow("all set, locked") << true << true << true << true << qint64(1) << "1.1.2" << false << true << false << false;
        QTest::newRow("locked hides consent") << true << true << true << true << qint64(0) << "1.0.0" << false << true << false << false;
        QTest::newRow("consent before What's new") << true << true << true << false << qint64(0) << "1.0.0" << false << false << true << false;
        QTest::newRow("What's new") << true << true << true << false << qint64(1) << "1.0.0" << false << false << false << true;
        QTest::newRow("What's new, empty version") << true << true << true << false << qint64(1) << "" << false << false << false << true;
        // A lost settings.json with the lock still set: the lock screen, never onboarding.
        QTest::newRow("locked, settings lost") << false << false << true << true << qint64(0) << "1.1.2" << false << true << false << false;
        QTest::newRow("unlocked, settings lost") << false << false << true << false << qint64(0) << "1.1.2" << true << false << false << false;
    }

    void gatesFollowTheState()
    {
        QFETCH(bool, welcomed);
        QFETCH(bool, email);
        QFETCH(bool, password);
        QFETCH(bool, locked);
        QFETCH(qint64, legalVersion);
        QFETCH(QString, seenVersion);

        StoreFixture fixture;
        AppStore &store = fixture.startWith(settings(welcomed, email, legalVersion, seenVersion.toUtf8().constData()));
        SecurityStateInterface &security = store.securityState();
        if (password) {
            QVERIFY(QCoro::waitFor(security.setPassword(QStringLiteral("correct horse battery"))));
            QVERIFY(!security.isLocked());
        }
        if (locked)
            security.lockNow();

        QTEST(store.needsOnboarding(), "onboarding");
        QTEST(store.isLocked(), "lockScreen");
        QTEST(store.legalPending(), "legal");
        QTEST(store.whatsNewPending(), "whatsNew");
    }

    void aLockedStartShowsTheLockScreenBeforeOnboarding()
    {
        // The next start after the password was set: locked, and settings.json is gone.
        StoreFixture fixture;
        QVERIFY(QCoro::waitFor(fixture.store().securityState().setPassword(QStringLiteral("correct horse battery"))));
        AppStore &store = fixture.startWith({});
        QVERIFY(store.isLocked());
        QVERIFY(!store.needsOnboarding());
        QVERIFY(QCoro::waitFor(store.securityState().unlock(QStringLiteral("correct horse battery"), false)) == UnlockResult::ok);
        QVERIFY(!store.isLocked());
        QVERIFY(store.needsOnboarding());
    }

    void theGreetingHoldsBackWhatsNewUntilItEnds()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startWith(settings(true, true, 1, "1.0.0"));
        QVERIFY(QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))));
        store.completeOnboarding(QStringLiteral("Mira"), QStringLiteral("mira@gmail.com"), true, std::nullopt, std::nullopt);
        QVERIFY(store.showWelcomeGreeting());
        QSignalSpy changed(&store, &AppStore::changed);
        store.endWelcomeGreeting();
        QVERIFY(!store.showWelcomeGreeting());
        QCOMPARE(changed.count(), 1);

        StoreFixture still;
        AppStore &quiet = still.startWith({});
        quiet.setReduceMotion(true);
        quiet.completeOnboarding(QStringLiteral("Mira"), QStringLiteral("mira@gmail.com"), false, std::nullopt, std::nullopt);
        QVERIFY(!quiet.showWelcomeGreeting());
    }

    void spaceActsOnlyWhenNoGateCoversTheApp()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startWith(settings(true, true, 1, "1.1.2"));
        store.togglePlayFromShell();
        QCOMPARE(fixture.player->toggles, 0); // onboarding: no password yet
        QVERIFY(QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))));
        store.togglePlayFromShell();
        QCOMPARE(fixture.player->toggles, 1);
        store.securityState().lockNow();
        store.togglePlayFromShell();
        QCOMPARE(fixture.player->toggles, 1);
    }
};

QTEST_GUILESS_MAIN(AppGatesTest)
#include "app_gates_test.moc"
