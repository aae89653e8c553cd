/*
 * Checks the What's new list and the window that shows it, by running the app's root view on a
 * store whose settings name the version last seen. Shell puts store and view together; a test then
 * finds items by name, presses them, and compares what is shown with the store's state and
 * settings.json. A seen version older than 1.1.2 makes the window come up by itself, while 1.1.2
 * keeps it away until a button opens it as a dialog. Items come and go as events run, so a change
 * that is due is waited for with the QTRY macros.
 */
#include "whats_new.h"

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "updater/update_messages.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// The root view on a store that is set up and open, whose last seen What's new is `seen`.
class Shell
{
public:
    // The settings are complete before the store starts on them. adjust runs last, so it can
    // override what is set here as well as add to it; one test uses it to turn reduce_motion on.
    explicit Shell(const char *seen, const std::function<void(boost::json::object &)> &adjust = {})
    {
        boost::json::object settings = StoreFixture::pastGatesSettings();
        settings["seen_version"] = seen;
        settings["page_transitions"] = false;
        if (adjust)
            adjust(settings);
        AppStore &store = fixture.startPastGates(settings);
        view = std::make_unique<RootViewWindow>(store, QSize(1360, 860), &fixture.clock);
    }
    // The view works on the store and clock inside fixture, so it has to go first. Members are
    // destroyed in reverse order, which gives the same as long as view stays declared after
    // fixture; the reset holds even if they are reordered.
    ~Shell() { view.reset(); }

    QQuickItem *item(const QString &name) const { return view->item(name); }
    // at() and as_string() throw when the key is missing or holds something other than a string,
    // so a damaged settings file cannot pass for an empty version.
    QString seenVersion() { return QString::fromStdString(std::string(fixture.file(QStringLiteral("settings.json")).at("seen_version").as_string())); }

    StoreFixture fixture;
    std::unique_ptr<RootViewWindow> view;
};

// Collects the texts the list's delegates were made from, by walking the item tree depth first.
// The order of childItems is kept, so comparing the result checks the sequence as well as the
// words.
QStringList itemTexts(QQuickItem *list)
{
    QStringList texts;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            const QVariant name = child->property("modelData");
            // An item without modelData gives an invalid QVariant, whose type is not QString, so
            // such an item adds nothing but is still searched for children.
            if (name.typeId() == QMetaType::QString)
                texts.append(name.toString());
            walk(child);
        }
    };
    walk(list);
    return texts;
}

} // namespace

class WhatsNewWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theItems()
    {
        QCOMPARE(WhatsNew::whatsNewItems(),
                 QStringList({QStringLiteral("Sign in with your Gmail and your library stays the same on every PC"),
                              QStringLiteral("Updates now download and install themselves"),
                              QStringLiteral("A What's new window after each update"),
                              QStringLiteral("Privacy Policy and Terms of Use, in Settings"),
                              QStringLiteral("Smoother playback and many small fixes")}));
    }

    void splittingTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("nothing") << "" << QStringList();
        // Split at the semicolons this has four parts, two single spaces, an empty one and a tab,
        // and trimming leaves nothing of them.
        QTest::newRow("only separators and blanks") << " ; ;;\t" << QStringList();
        QTest::newRow("one, trimmed") << "  Faster start \n" << QStringList{"Faster start"};
        QTest::newRow("empty parts dropped") << "a;;b; ;c;" << QStringList{"a", "b", "c"};
    }

    void splittingTheText()
    {
        QFETCH(QString, text);
        QTEST(WhatsNew::itemsOf(text), "items");
    }

    // After an update the shell shows the window once; "Got it" marks the version seen, and the
    // next start shows it no more.
    void shownOnceAfterAnUpdate()
    {
        Shell shell("1.1.0");
        QVERIFY(shell.view->root);
        AppStore &store = shell.fixture.store();
        QVERIFY(store.whatsNewPending());
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("whatsNewWindow"))));
        QQuickItem *window = shell.item(QStringLiteral("whatsNewWindow"));
        QCOMPARE(window->property("dialog").toBool(), false);
        QCOMPARE(shell.item(QStringLiteral("whatsNewCard"))->width(), 460.0);
        QVERIFY(shell.item(QStringLiteral("whatsNewCard"))->height() <= 560.0);
        QCOMPARE(itemTexts(shell.item(QStringLiteral("whatsNewItems"))), WhatsNew::whatsNewItems());
        // The entrance runs its 420 ms and ends at full size.
        QTRY_COMPARE(window->property("entrance").toDouble(), 1.0);
        QCOMPARE(shell.item(QStringLiteral("whatsNewCard"))->parentItem()->scale(), 1.0);
        // It covers the app and holds the keys.
        shell.view->window.requestActivate();
        // An item has active focus only while its window is the active one, so the focus checks
        // cannot start earlier.
        QVERIFY(QTest::qWaitForWindowActive(&shell.view->window));
        QTRY_VERIFY(window->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Tab);
        QQuickItem *focused = shell.view->window.activeFocusItem();
        // Tab may move the focus to something inside the window or leave it on the window itself,
        // but not on the page behind.
        QVERIFY(focused && (focused == window || window->isAncestorOf(focused)));

        pressAccessibly(shell.item(QStringLiteral("whats-new-ok")));
        // The press changes the store at once, hence the plain check; the item disappears a little
        // later, hence the waiting one.
        QVERIFY(!store.whatsNewPending());
        QTRY_VERIFY(!shell.item(QStringLiteral("whatsNewWindow")));
        QCOMPARE(shell.seenVersion(), QStringLiteral("1.1.2"));

        // The next start, on the same files.
        shell.view.reset();
        // The view was reset first because it was built on the store from before the reload. From
        // here on the test uses next, not store.
        AppStore &next = shell.fixture.reload();
        QCoro::waitFor(next.securityState().unlock(StoreFixture::Password, false));
        QVERIFY(!next.isLocked());
        QVERIFY(!next.whatsNewPending());
        RootViewWindow again(next, QSize(1360, 860), &shell.fixture.clock);
        // Waiting for the page first gives the check after it meaning: the view is up by then, so
        // a window due at start would show.
        QTRY_VERIFY(shownOnScreen(again.item(QStringLiteral("page_Explore"))));
        QVERIFY(!again.item(QStringLiteral("whatsNewWindow")));
    }

    void aClickOnTheBackdropClosesItToo()
    {
        Shell shell("1.0.0", [](boost::json::object &settings) { settings["reduce_motion"] = true; });
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("whatsNewWindow"))));
        // With reduce motion it is there at once, without an entrance.
        QCOMPARE(shell.item(QStringLiteral("whatsNewWindow"))->property("entrance").toDouble(), 1.0);
        // A click on the card is not one on the backdrop.
        shell.view->click(shell.item(QStringLiteral("whatsNewCard")));
        // That nothing happens cannot be polled for, so a close triggered by mistake gets 50 ms to
        // take effect.
        QTest::qWait(50);
        QVERIFY(shell.fixture.store().whatsNewPending());
        // A point near the backdrop's corner, well away from the 460 wide card in the 1360 wide
        // window.
        shell.view->click(shell.item(QStringLiteral("whatsNewBackdrop")), QPointF(8, 8));
        QTRY_VERIFY(!shell.item(QStringLiteral("whatsNewWindow")));
        QCOMPARE(shell.seenVersion(), QStringLiteral("1.1.2"));
    }

    // Opened from the updates card it is only a dialog: closing it leaves the seen version alone.
    void openedFromTheUpdatesCard()
    {
        Shell shell("1.1.2");
        AppStore &store = shell.fixture.store();
        store.showPage(AppPage::Settings);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("updatesSection"))));
        QVERIFY(!shell.item(QStringLiteral("whatsNewWindow")));
        // Made after showPage, so that a change signal from switching the page is not counted.
        QSignalSpy changes(&store, &AppStore::changed);

        pressAccessibly(shell.item(QStringLiteral("whatsNewButton")));
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("whatsNewWindow"))));
        QVERIFY(shell.item(QStringLiteral("whatsNewWindow"))->property("dialog").toBool());
        pressAccessibly(shell.item(QStringLiteral("whats-new-ok")));
        QTRY_VERIFY(!shell.item(QStringLiteral("whatsNewWindow")));
        QCOMPARE(changes.count(), 0);

        // Escape closes it as well.
        pressAccessibly(shell.item(QStringLiteral("whatsNewButton")));
        QTRY_VERIFY(shell.item(QStringLiteral("whatsNewWindow")));
        // Keys go to the item with focus; Escape sent as soon as the window exists could reach the
        // page instead.
        QTRY_VERIFY(shell.item(QStringLiteral("whatsNewWindow"))->hasActiveFocus());
        QTest::keyClick(&shell.view->window, Qt::Key_Escape);
        QTRY_VERIFY(!shell.item(QStringLiteral("whatsNewWindow")));
        QCOMPARE(changes.count(), 0);
    }

    // The card's "Check now" on the page: the store's updater checks, and its failure shows in red.
    void checkNowOnThePage()
    {
        Shell shell("1.1.2");
        AppStore &store = shell.fixture.store();
        store.showPage(AppPage::Settings);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("updatesSection"))));
        QQuickItem *title = shell.item(QStringLiteral("updatesTitle"));
        QQuickItem *subtitle = shell.item(QStringLiteral("updatesSubtitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("You're on Tallowen 1.1.2"));
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("restartToUpdate"))));
        // Whatever the update storage sends is shown as it is, never as markup.
        QCOMPARE(subtitle->property("textFormat").toInt(), int(Qt::PlainText));

        // The update storage of this test run is a closed port.
        pressAccessibly(shell.item(QStringLiteral("checkNowButton")));
        QTRY_COMPARE(subtitle->property("text").toString(), UpdateMessages::noConnection());
        QCOMPARE(subtitle->property("color").value<QColor>(), QColor(0xC0504D));
        QCOMPARE(title->property("text").toString(), QStringLiteral("You're on Tallowen 1.1.2"));
        QVERIFY(shownOnScreen(shell.item(QStringLiteral("checkNowButton"))));
    }
};

// The windows need a GUI application, which this macro creates before it runs the tests.
QTEST_MAIN(WhatsNewWindowTest)
#include "whats_new_window_test.moc"
