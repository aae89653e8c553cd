/*
 * Drives the account card's model through a complete app composition whose account server, player
 * and service clients are fakes, and checks its relative-time wording from a table. The two
 * sign-in tests each build their own Pc, hand the store's session and library sync to a card, call
 * the card's actions and read its texts back. Two kinds of time are in play: the ages the card
 * shows follow the manual clock and move when a test advances it, while server replies arrive
 * through the running event loop. That is why state changes that need the server are awaited with
 * QTRY macros and the rest are compared at once.
 */
#include "account_sync_card_model.h"

#include "account/session/account_session.h"
#include "account/sync/library_sync.h"
#include "app/startup/app_composition.h"
#include "core/appdata/json_files.h"
#include "platform/protect/data_protector.h"
#include "support/fakes/account/fake_account_server.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Already trimmed and in lower case, the form in which the card shows an address.
const QString Email = QStringLiteral("robin@gmail.com");
// The status line while no account is signed in; it has to come back unchanged after a cancelled
// sign-in.
const QString Never = QStringLiteral("Your likes, pins, folders and followed artists sync between your PCs.");

// The app on a PC of its own, its account server the fake.
struct Pc {
    FakeAccountServer fake;
    QTemporaryDir dir;
    // Built from dir.path(), so dir must stay declared above it: members are initialised in
    // declaration order.
    AppDataFolder folder{dir.path() + QStringLiteral("/Tallowen"),
                         std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'p')})};
    ManualClock clock;
    // Declared last so that it is destroyed first, while the clock, folder and fake server it was
    // built from still exist.
    std::unique_ptr<AppComposition> app;

    Pc()
    {
        // The Tallowen folder is a level below the temporary directory, so it has to be created
        // before the settings are read from it.
        QDir().mkpath(folder.path());
        AppOverrides overrides;
        // Points the app at this Pc's own fake server, so two Pc objects share no account state.
        overrides.accountServer = fake.settings();
        overrides.player = std::make_unique<FakePlayer>();
        overrides.quality = std::make_unique<FakeQualityModel>();
        overrides.spotifyClient = std::make_unique<FakeSpotifyClient>();
        overrides.audiusReleases = std::make_unique<FakeAudiusReleases>();
        app = std::make_unique<AppComposition>(folder, readJsonFile(folder, AppSettings::FileName), clock, std::move(overrides));
    }
};

} // namespace

class AccountSyncCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeAgo_data()
    {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("text");
        // All columns are in milliseconds. The rows sit on both sides of each change of unit, and
        // the expected texts round down.
        const qint64 minute = 60'000, hour = 60 * minute;
        // A negative age puts the moment five minutes after now, as when another PC's clock runs
        // ahead; it must not give a negative count.
        QTest::newRow("in the future") << qint64(-5 * minute) << QStringLiteral("just now");
        QTest::newRow("59 s") << qint64(59'000) << QStringLiteral("just now");
        QTest::newRow("a minute") << minute << QStringLiteral("1 min ago");
        QTest::newRow("59 min") << 59 * minute << QStringLiteral("59 min ago");
        QTest::newRow("61 min") << 61 * minute << QStringLiteral("1 h ago");
        // 86,340,000 ms is 23.98 hours, which is cut to 23 and not rounded up to a day.
        QTest::newRow("23 h 59 min") << 24 * hour - minute << QStringLiteral("23 h ago");
        QTest::newRow("a day") << 24 * hour << QStringLiteral("1 days ago");
        QTest::newRow("26 h") << 26 * hour << QStringLiteral("1 days ago");
        QTest::newRow("9 days") << 9 * 24 * hour << QStringLiteral("9 days ago");
    }

    void timeAgo()
    {
        QFETCH(qint64, ago);
        QFETCH(QString, text);
        // A fixed present keeps the rows independent of the real date; the function gets the
        // moment as now minus the age.
        const qint64 now = 1'800'000'000'000;
        QCOMPARE(AccountSyncCardModel::timeAgoText(now - ago, now), text);
    }

    // The card through a whole sign-in against the fake account server: signed out, waiting for the
    // link, signed in and syncing, synced with a time; then a sync the server refuses.
    void theStatesOfTheAccount()
    {
        Pc pc;
        FakeAccountServer &fake = pc.fake;
        ManualClock &clock = pc.clock;
        AppStore &store = pc.app->store();

        AccountSyncCardModel card(clock);
        card.setSession(store.accountSession());
        card.setSync(store.librarySync());
        QCOMPARE(card.view(), AccountSessionInterface::Status::SignedOut);
        QCOMPARE(card.message(), QString());
        QCOMPARE(card.statusText(), Never);

        // The spaces and capitals are deliberate: the waiting text below must show the address
        // trimmed and in lower case.
        card.signIn(QStringLiteral("  Robin@Gmail.com "));
        QTRY_COMPARE(card.view(), AccountSessionInterface::Status::Waiting);
        QCOMPARE(card.waitingText(), QStringLiteral("A sign-in link went to robin@gmail.com. Open it on this PC and Tallowen "
                                                    "signs in by itself. (It can take a minute; check Spam too.)"));

        // A refused upload, for the error sentence later.
        bool refuse = false;
        // The handler reads refuse by reference at each request, so setting it later turns uploads
        // into 500 replies without a new route. Until then they go on to the fake's normal
        // handling.
        fake.server().route("POST", QStringLiteral("/rest/v1/user_data"), [&](const FakeServer::Request &request) {
            return refuse ? FakeServer::Response::json(R"({"message":"nope"})", 500) : fake.writeUserData(request);
        });

        bool sawSyncing = false;
        // Connected before the link is opened, because syncing is a passing state that a check
        // made afterwards could miss. The flag proves that the comparison in here really ran.
        connect(&card, &AccountSyncCardModel::changed, this, [&] {
            if (card.syncing()) {
                sawSyncing = true;
                QCOMPARE(card.statusText(), QStringLiteral("Syncing your library…"));
            }
        });
        FakeBrowser browser;
        browser.visit(fake.links().last().url);
        QTRY_COMPARE(card.view(), AccountSessionInterface::Status::SignedIn);
        QCOMPARE(card.signedInTitle(), QStringLiteral("Signed in as robin@gmail.com"));
        // Not syncing is also true before the first sync begins, so the wait needs a recorded sync
        // time as well.
        QTRY_VERIFY(!card.syncing() && store.librarySync()->lastSyncAt().has_value());
        QVERIFY(sawSyncing);
        QCOMPARE(card.statusText(), QStringLiteral("Library synced just now. Likes, pins, folders and followed artists match on "
                                                   "every PC you sign in on."));
        QVERIFY(!card.statusIsError());
        // 300,000 ms pass on the manual clock. The text is worked out again when asked for, so the
        // same sync now reads as 5 minutes old.
        clock.advance(5 * 60'000);
        QVERIFY(card.statusText().startsWith(QStringLiteral("Library synced 5 min ago.")));

        // Set before the pin changes, so whichever upload carries that change is refused.
        refuse = true;
        store.togglePin(QStringLiteral("pl1")); // a local change to send
        card.syncNow();
        // As above, the error is part of the condition because the card may not be syncing yet
        // when the wait starts.
        QTRY_VERIFY(!card.syncing() && store.librarySync()->syncError().has_value());
        QVERIFY(card.statusIsError());
        QCOMPARE(card.statusText(), *store.librarySync()->syncError());

        // Compared without waiting: signing out takes effect on the card at once, and the failed
        // sync leaves no message behind.
        card.signOut();
        QCOMPARE(card.view(), AccountSessionInterface::Status::SignedOut);
        QCOMPARE(card.message(), QString());
    }

    void cancellingTheWait()
    {
        Pc pc;
        AccountSyncCardModel card(pc.clock);
        card.setSession(pc.app->store().accountSession());
        card.setSync(pc.app->store().librarySync());
        card.signIn(Email);
        QTRY_COMPARE(card.view(), AccountSessionInterface::Status::Waiting);
        // The link is never opened here. Cancelling must bring the card back to signed out within
        // the call itself.
        card.cancel();
        QCOMPARE(card.view(), AccountSessionInterface::Status::SignedOut);
        QCOMPARE(card.statusText(), Never);
    }
};

// A QCoreApplication is enough here: it supplies the event loop that the QTRY waits spin, and no
// window is needed.
QTEST_GUILESS_MAIN(AccountSyncCardTest)
#include "account_sync_card_test.moc"
