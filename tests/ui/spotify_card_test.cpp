#include "spotify_card_model.h"

#include "core/appdata/app_data_folder.h"
#include "spotify/auth/spotify_account.h"
#include "support/fakes/spotify/fake_browser.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"
#include "support/manual_clock.h"
#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

namespace {

const QString ConnectTitle = QStringLiteral("Connect your Spotify account");
const QString ConnectLine = QStringLiteral("Click Connect, log in on Spotify’s website and come back. No keys or setup needed.");
const QString WaitingTitle = QStringLiteral("Finish logging in in your browser");

// The app's Spotify link against the fake accounts service and the fake Web API, the user's browser
// a fake one that only notes what it is sent to until told to sign in.
struct Rig {
    TempAppData appData;
    AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    ManualClock clock;
    FakeSpotifyAccounts accounts;
    FakeSpotifyWebApi api{accounts};
    FakeBrowser browser;
    std::unique_ptr<SpotifyAccount> account;
    SpotifyCardModel card;

    Rig()
    {
        SpotifySettings settings = accounts.settings();
        settings.apiBase = api.baseUrl();
        account = std::make_unique<SpotifyAccount>(folder.protectedFile(SpotifyAccount::tokenFileName()), settings, clock);
        account->setGuardGetter([] { return std::optional<QString>(QStringLiteral("guard")); });
        card.setAccount(account.get());
    }

    // The user signs in on the page the app opened last, answering `consent`.
    void answerInBrowser(FakeSpotifyAccounts::Consent consent = FakeSpotifyAccounts::Consent::Approve)
    {
        QVERIFY(!browser.opened().isEmpty());
        browser.visit(accounts.consent(browser.opened().last(), consent));
    }
};

// A link in a state the real account does not reach on its own.
class StillAccount : public SpotifyAccountInterface
{
public:
    SpotifyStatus status() const override { return m_status; }
    bool isConnected() const override { return m_status == SpotifyStatus::connected; }
    QString message() const override { return QString(); }
    std::optional<SpotifyProfile> profile() const override { return std::nullopt; }
    QString authorizeAddress() const override { return QString(); }
    bool holdsTokens() const override { return false; }
    bool canEditPlaylists() const override { return false; }
    bool canEditLibrary() const override { return false; }
    bool canUploadCovers() const override { return false; }
    bool hasWriteScope(bool, bool) const override { return false; }
    QCoro::Task<void> connect() override { co_return; }
    void cancelSignIn() override
    {
        ++cancels;
        m_status = SpotifyStatus::disconnected;
        Q_EMIT statusChanged();
    }
    void disconnect() override {}

    void setStatus(SpotifyStatus status) { m_status = status; }
    int cancels = 0;

private:
    SpotifyStatus m_status = SpotifyStatus::disconnected;
};

} // namespace

class SpotifyCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Not linked, waiting for the browser, linked while the profile loads, linked with the profile,
    // and back to not linked.
    void theViewsOfALink()
    {
        Rig rig;
        SpotifyCardModel &card = rig.card;
        QCOMPARE(card.view(), SpotifyCardModel::View::Connect);
        QCOMPARE(card.title(), ConnectTitle);
        QCOMPARE(card.subtitle(), ConnectLine);
        QCOMPARE(card.errorText(), QString());
        QCOMPARE(card.connectLabel(), QStringLiteral("Connect Spotify"));

        card.connectAccount();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Waiting);
        QCOMPARE(card.title(), WaitingTitle);
        QCOMPARE(card.subtitle(),
                 QStringLiteral("A sign-in page opened in your browser. Log in and press Agree; Tallowen connects by itself."));
        QCOMPARE(rig.browser.opened().size(), 1);
        QVERIFY(card.canOpenPageAgain());
        card.openPageAgain();
        QTRY_COMPARE(rig.browser.opened().size(), 2);
        QCOMPARE(rig.browser.opened().last(), rig.browser.opened().first());
        // A second press while it waits starts nothing new.
        card.connectAccount();
        QTest::qWait(50);
        QCOMPARE(rig.browser.opened().size(), 2);

        // The first moment it is linked, before the profile is read.
        QStringList firstLinked;
        connect(&card, &SpotifyCardModel::changed, this, [&] {
            if (firstLinked.isEmpty() && card.view() == SpotifyCardModel::View::Connected)
                firstLinked = {card.title(), card.subtitle(), card.avatarAddress()};
        });
        rig.answerInBrowser();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Connected);
        QCOMPARE(firstLinked, (QStringList{QStringLiteral("Spotify connected"), QStringLiteral("Loading your account…"), QString()}));
        QTRY_COMPARE(card.title(), QStringLiteral("Connected as Robin Vale"));
        QCOMPARE(card.subtitle(), QStringLiteral("Spotify Premium"));
        QVERIFY(!card.subtitleIsError());
        QCOMPARE(card.avatarAddress(), QStringLiteral("https://i.example.com/robin.jpg"));
        QVERIFY(!card.canOpenPageAgain());

        card.disconnectAccount();
        QCOMPARE(card.view(), SpotifyCardModel::View::Connect);
        QCOMPARE(card.errorText(), QString());
        QCOMPARE(card.connectLabel(), QStringLiteral("Connect Spotify"));
        QCOMPARE(card.avatarAddress(), QString());
        QVERIFY(!rig.account->isConnected());
    }

    void theProfileAsTheWebApiGivesIt_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("avatar");
        QTest::newRow("free, no picture")
            << QByteArray(R"({"display_name":"Sam","id":"sam","images":[],"product":"free"})") << "Connected as Sam"
            << "Spotify Free" << "";
        // Development mode leaves out "product" and "email".
        QTest::newRow("no plan given") << QByteArray(R"({"display_name":"Robin Vale","id":"robinvale"})")
                                       << "Connected as Robin Vale" << "Spotify Free" << "";
        // Without a name the account calls the user by the id.
        QTest::newRow("no name") << QByteArray(R"({"display_name":null,"id":"x1","images":null,"product":"premium"})")
                                 << "Connected as x1" << "Spotify Premium" << "";
        // The name is the user's own text: shown as it is, blanks round it aside.
        QTest::newRow("name with markup") << QByteArray(R"({"display_name":"  <b>Kit</b> ","id":"k","product":"premium"})")
                                          << "Connected as <b>Kit</b>" << "Spotify Premium" << "";
    }

    void theProfileAsTheWebApiGivesIt()
    {
        QFETCH(QByteArray, profile);
        Rig rig;
        rig.accounts.setProfile(profile);
        rig.browser.setReaction([&rig](const QUrl &opened) { rig.browser.visit(rig.accounts.consent(opened)); });
        rig.card.connectAccount();
        QTRY_VERIFY(rig.account->profile().has_value());
        QTEST(rig.card.title(), "title");
        QTEST(rig.card.subtitle(), "subtitle");
        QTEST(rig.card.avatarAddress(), "avatar");
    }

    // A refused sign-in shows why in red and offers "Try again"; a cancelled one says so.
    void failedAndCancelledSignIns()
    {
        Rig rig;
        SpotifyCardModel &card = rig.card;
        card.connectAccount();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Waiting);
        rig.answerInBrowser(FakeSpotifyAccounts::Consent::Deny);
        QTRY_COMPARE(rig.account->status(), SpotifyStatus::error);
        QCOMPARE(card.view(), SpotifyCardModel::View::Connect);
        QCOMPARE(card.title(), ConnectTitle);
        QCOMPARE(card.subtitle(), ConnectLine);
        QVERIFY(!card.errorText().isEmpty());
        QCOMPARE(card.errorText(), rig.account->message());
        QCOMPARE(card.connectLabel(), QStringLiteral("Try again"));

        card.connectAccount();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Waiting);
        QCOMPARE(card.errorText(), QString());
        card.cancelSignIn();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Connect);
        QCOMPARE(card.errorText(), QStringLiteral("Sign-in was cancelled."));
        QCOMPARE(card.connectLabel(), QStringLiteral("Connect Spotify"));

        // The time the browser is given runs out on the clock.
        card.connectAccount();
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Waiting);
        rig.clock.advance(SpotifySettings::DefaultSignInWaitMs);
        QTRY_COMPARE(card.view(), SpotifyCardModel::View::Connect);
        QVERIFY(!card.errorText().isEmpty());
    }

    // Waiting without a sign-in page to open again: that action refuses, Cancel still works.
    void waitingWithoutAPageToOpen()
    {
        StillAccount account;
        account.setStatus(SpotifyStatus::waiting);
        SpotifyCardModel card;
        card.setAccount(&account);
        QCOMPARE(card.view(), SpotifyCardModel::View::Waiting);
        QVERIFY(!card.canOpenPageAgain());
        card.openPageAgain();
        card.cancelSignIn();
        QCOMPARE(account.cancels, 1);
        QCOMPARE(card.view(), SpotifyCardModel::View::Connect);
    }
};

QTEST_GUILESS_MAIN(SpotifyCardTest)
#include "spotify_card_test.moc"
