/*
 * Checks the texts of the two legal documents, and the gate that covers the app until the terms
 * are accepted. The document test only reads LegalDocument values. The gate test builds a
 * ConsentShell, which starts a store with no accepted version, sets a password and then puts the
 * root view over that store. It works the gate through accessible presses and key events, and
 * reads the outcome from the store and from the saved settings. At the end it reloads the store to
 * see that the acceptance outlives the run.
 */
#include "legal_document.h"

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"

#include <QAccessible>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <memory>

// Statically linked QML modules register only when they are imported by name here, so a module
// that the root view comes to need has to be added to this list.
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

// Keeps the order of the sections, so that the comparison catches a moved section as well as a
// missing one.
QStringList headings(const LegalDocument &document)
{
    QStringList list;
    for (const LegalSection &section : document.sections)
        list.append(section.heading);
    return list;
}

// A null item skips the loop and gives false, so a lookup that has not found its item yet can be
// passed straight in and polled with QTRY_VERIFY.
bool shown(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return item != nullptr;
}

// The root view over a store that is set up, open, and has not accepted the terms.
class ConsentShell
{
public:
    // The order matters: the settings go in before the store starts, and the password is set
    // before the view is built over that store.
    ConsentShell()
    {
        boost::json::object settings;
        settings["welcomed"] = true;
        settings["user_email"] = "mira@gmail.com";
        // Version 0 is below the 1 that agreeing saves later, so the store starts with the terms
        // pending.
        settings["legal_version"] = 0;
        settings["seen_version"] = "1.1.2";
        AppStore &store = fixture.startWith(settings);
        // setPassword is a coroutine; waitFor runs the event loop until it has finished, so the
        // view never sees a half-set password.
        QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery 7")));
        view = std::make_unique<RootViewWindow>(store, QSize(1360, 860), &fixture.clock);
        view->window.requestActivate();
    }
    // The view was built over the fixture's store and clock, so it goes before them.
    ~ConsentShell() { view.reset(); }

    QQuickItem *item(const QString &name) const { return view->item(name); }

    StoreFixture fixture;
    std::unique_ptr<RootViewWindow> view;
};

} // namespace

class ConsentGateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDocumentsHaveTheirSectionsInOrder()
    {
        const LegalDocument policy = LegalDocument::privacyPolicy();
        QCOMPARE(policy.title, QStringLiteral("Privacy Policy"));
        QCOMPARE(headings(policy),
                 QStringList({QStringLiteral("Who we are"), QStringLiteral("What stays on your computer"),
                              QStringLiteral("What goes to Tallowen’s server (only if you sign in to a Tallowen account)"),
                              QStringLiteral("Emails"), QStringLiteral("Services Tallowen talks to"),
                              QStringLiteral("What we don’t do"), QStringLiteral("Your choices and rights"),
                              QStringLiteral("How long we keep it"), QStringLiteral("Keeping it safe"),
                              QStringLiteral("Changes")}));
        const LegalDocument terms = LegalDocument::termsOfUse();
        QCOMPARE(terms.title, QStringLiteral("Terms of Use"));
        QCOMPARE(headings(terms),
                 QStringList({QStringLiteral("Who can use Tallowen"), QStringLiteral("Your use"),
                              QStringLiteral("Music and other services"), QStringLiteral("Your account"),
                              QStringLiteral("Updates"), QStringLiteral("Paid features"), QStringLiteral("No guarantee"),
                              QStringLiteral("Limits on responsibility"), QStringLiteral("Ending"), QStringLiteral("Law"),
                              QStringLiteral("Changes and contact")}));
        for (const LegalDocument &document : {policy, terms}) {
            QCOMPARE(document.updated, QStringLiteral("Last updated 4 November 2026"));
            QVERIFY(!document.intro.isEmpty());
            for (const LegalSection &section : document.sections)
                QVERIFY2(!section.body.isEmpty(), qPrintable(section.heading));
        }

        // The contact address of the build is in four sections, and what leaves this PC is named.
        int withContact = 0;
        // A section counts once however often it holds the address, so the total is of sections in
        // both documents together, not of occurrences.
        for (const LegalDocument &document : {policy, terms}) {
            for (const LegalSection &section : document.sections)
                withContact += section.body.contains(LegalDocument::contactAddress()) ? 1 : 0;
        }
        QCOMPARE(withContact, 4);
        // Sections are picked by index, which relies on the heading order compared above: 1 is
        // what stays on the computer, 3 the emails, 4 the services. A section inserted before
        // these shifts the numbers.
        const QString stays = policy.sections[1].body;
        for (const QString &place : {QStringLiteral("~/.local/share/Tallowen"), QStringLiteral("~/.config/tallowen"),
                                     QStringLiteral("~/.cache/tallowen"), QStringLiteral("keyring")})
            QVERIFY2(stays.contains(place), qPrintable(place));
        const QString services = policy.sections[4].body;
        for (const QString &name : {QStringLiteral("Spotify"), QStringLiteral("Audius"), QStringLiteral("Deezer"),
                                    QStringLiteral("ListenBrainz"), QStringLiteral("MusicBrainz"),
                                    QStringLiteral("Wikipedia"), QStringLiteral("LRCLIB"),
                                    QStringLiteral("first five characters")})
            QVERIFY2(services.contains(name), qPrintable(name));
        QVERIFY(policy.sections[3].body.contains(QStringLiteral("EmailJS")));
        QVERIFY(!policy.intro.contains(QStringLiteral("Windows")));
    }

    void theTermsOpenOverTheGateAndIAgreeLetsTheAppThrough()
    {
        ConsentShell shell;
        QVERIFY(shell.view->root);
        AppStore &store = shell.fixture.store();
        QVERIFY(store.legalPending());
        QTRY_VERIFY(shown(shell.item(QStringLiteral("consentGate"))));
        // The password was set in this running store, which stays unlocked, so the gate is what
        // covers the app and not the lock screen.
        QVERIFY(!shell.item(QStringLiteral("lockScreen")));

        // Reading a document accepts nothing.
        pressAccessibly(shell.item(QStringLiteral("termsLink")));
        QTRY_VERIFY(shell.item(QStringLiteral("legalDocumentDialog")));
        QCOMPARE(shell.item(QStringLiteral("legalTitle"))->property("text").toString(), QStringLiteral("Terms of Use"));
        pressAccessibly(shell.item(QStringLiteral("legalCloseButton")));
        // The item is looked up afresh on each try: a closed dialog must be gone from the scene,
        // not only hidden.
        QTRY_VERIFY(!shell.item(QStringLiteral("legalDocumentDialog")));

        pressAccessibly(shell.item(QStringLiteral("privacyLink")));
        QTRY_VERIFY(shell.item(QStringLiteral("legalDocumentDialog")));
        QCOMPARE(shell.item(QStringLiteral("legalTitle"))->property("text").toString(), QStringLiteral("Privacy Policy"));
        // Escape goes to whatever holds the focus, so the dialog must have it before the key is
        // sent.
        QTRY_VERIFY(shell.item(QStringLiteral("legalDocumentDialog"))->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Escape);
        QTRY_VERIFY(!shell.item(QStringLiteral("legalDocumentDialog")));
        QVERIFY(store.legalPending());
        QCOMPARE(store.settings().legalVersion, 0);

        // Tab goes round the gate's own controls, and round the dialog's while one is open; it
        // never reaches the app under them.
        QQuickItem *gate = shell.item(QStringLiteral("consentGate"));
        QVERIFY(QTest::qWaitForWindowActive(&shell.view->window));
        QTRY_VERIFY(gate->hasActiveFocus());
        // Sends eight keys and checks after each one that the focus is on the scope or inside it.
        const auto focusStaysIn = [&shell](QQuickItem *scope) {
            for (int i = 0; i < 8; ++i) {
                // A window that another test shows meanwhile takes the desktop's focus; the keys
                // go to this one, which must hold it.
                if (!shell.view->window.isActive()) {
                    shell.view->window.requestActivate();
                    QVERIFY(QTest::qWaitForWindowActive(&shell.view->window));
                }
                // Every third key goes backwards: i = 2 and 5 send Backtab, the other six Tab, so
                // both directions are tried.
                QTest::keyClick(&shell.view->window, i % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
                QQuickItem *focused = shell.view->window.activeFocusItem();
                // The scope itself counts as inside, since the gate and the dialog hold the focus
                // themselves before the first key.
                QVERIFY2(focused && (focused == scope || scope->isAncestorOf(focused)),
                         qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
            }
        };
        focusStaysIn(gate);
        pressAccessibly(shell.item(QStringLiteral("termsLink")));
        QTRY_VERIFY(shell.item(QStringLiteral("legalDocumentDialog")));
        QTRY_VERIFY(shell.item(QStringLiteral("legalDocumentDialog"))->hasActiveFocus());
        focusStaysIn(shell.item(QStringLiteral("legalDocumentDialog")));
        QTest::keyClick(&shell.view->window, Qt::Key_Escape);
        QTRY_VERIFY(!shell.item(QStringLiteral("legalDocumentDialog")));
        QVERIFY(store.legalPending());

        // The manual clock stands still during the press, so the saved time of acceptance must
        // equal this value exactly.
        const qint64 before = shell.fixture.clock.nowMs();
        pressAccessibly(shell.item(QStringLiteral("legal-agree")));
        QVERIFY(!store.legalPending());
        QTRY_VERIFY(!shell.item(QStringLiteral("consentGate")));
        // Read from the saved file, since acceptance held only in memory would be asked for again
        // at the next start.
        const boost::json::object saved = shell.fixture.file(QStringLiteral("settings.json"));
        QCOMPARE(saved.at("legal_version").as_int64(), 1);
        QCOMPARE(saved.at("legal_at").to_number<qint64>(), before);

        // The next start, once unlocked, shows no gate.
        AppStore &next = shell.fixture.reload();
        // Unlocks with the password that ConsentShell set. The result is compared so that the last
        // check runs on an opened store.
        QCOMPARE(QCoro::waitFor(next.securityState().unlock(QStringLiteral("correct horse battery 7"), false)),
                 UnlockResult::ok);
        QVERIFY(!next.legalPending());
    }
};

// The test class with Q_OBJECT lives in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(ConsentGateTest)
#include "consent_gate_test.moc"
