/*
 * Runs the real root view in a window and checks what the user sees of onboarding: the card, its
 * dots and buttons, the keyboard focus and the greeting that follows. Items are looked up by name,
 * and the flow behind them is read from the onboarding item, so a press on the screen can be
 * compared with the step it leads to. Motions on the fixture's clock are advanced by hand; for the
 * rest the tests wait with QTRY macros until the scene has settled.
 */
#include "onboarding_flow.h"

#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <memory>

// The QML modules are linked in statically. Without these references the linker may drop their
// plugins, and the imports in the QML would fail at run time.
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

// The real root view over a fresh profile, the kit's timers on the fixture's clock.
struct FirstStart {
    // The store has to run before the view is built on it. The size given here, 1360 by 860, is
    // what the card's position is worked out from.
    explicit FirstStart(const boost::json::object &settings = {})
    {
        AppStore &store = fixture.startWith(settings);
        view = std::make_unique<RootViewWindow>(store, QSize(1360, 860), &fixture.clock);
        view->window.requestActivate();
    }
    // The view uses the fixture's store and clock, so it goes before them.
    ~FirstStart() { view.reset(); }

    // Looked up anew on each call, because items come and go with the steps and a kept pointer
    // could dangle.
    QQuickItem *item(const QString &name) const { return view->item(name); }
    // Null when the onboarding is not on the screen, or when its property holds something other
    // than a flow.
    OnboardingFlow *flow() const
    {
        QQuickItem *onboarding = item(QStringLiteral("onboarding"));
        return onboarding ? qobject_cast<OnboardingFlow *>(onboarding->property("flow").value<QObject *>()) : nullptr;
    }
    // The flow holds the keyboard focus: Enter goes to it.
    bool focusInFlow() const
    {
        QQuickItem *onboarding = item(QStringLiteral("onboarding"));
        // Walks from the focused item up through its parents, so a text field deep inside the card
        // counts as well.
        for (QQuickItem *at = view->window.activeFocusItem(); at; at = at->parentItem()) {
            if (at == onboarding)
                return true;
        }
        return false;
    }
    void enter()
    {
        // Another test's window may have taken the desktop's focus.
        if (!view->window.isActive()) {
            view->window.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&view->window));
        }
        // The key goes to whichever item has the focus, so Enter waits until that lies in the
        // flow; sent earlier it could be lost.
        QTRY_VERIFY(focusInFlow());
        QTest::keyClick(&view->window, Qt::Key_Return);
    }

    StoreFixture fixture;
    std::unique_ptr<RootViewWindow> view;
};

} // namespace

class OnboardingScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCardLeadsThroughTheFirstSteps()
    {
        FirstStart start;
        QVERIFY(start.view->root);
        QTRY_VERIFY(shownAndOpaque(start.item(QStringLiteral("onboarding"))));
        QVERIFY(!shownAndOpaque(start.item(QStringLiteral("content"))));
        OnboardingFlow *flow = start.flow();
        QVERIFY(flow);

        // A 540 wide card in the middle of the window, the first dot the long one.
        QQuickItem *card = start.item(QStringLiteral("onboardingCard"));
        QCOMPARE(card->width(), 540.0);
        // The room left over is shared equally: (1360 - 540) / 2 puts the left edge at 410.
        QCOMPARE(card->mapToScene(QPointF(0, 0)).x(), (1360 - 540) / 2.0);
        // The widths may still be in motion, so the first dot is waited for; the others stay at 8.
        QTRY_COMPARE(start.item(QStringLiteral("stepDot0"))->width(), 26.0);
        QCOMPARE(start.item(QStringLiteral("stepDot1"))->width(), 8.0);
        QVERIFY(!shownAndOpaque(start.item(QStringLiteral("onboardingBack"))));
        QCOMPARE(start.item(QStringLiteral("onboardingContinue"))->property("label").toString(), QStringLiteral("Get started"));

        // Enter is "Get started"; on the Spotify step the way on is without Spotify.
        start.enter();
        QCOMPARE(flow->step(), int(OnboardingFlow::Spotify));
        QTRY_COMPARE(start.item(QStringLiteral("stepDot1"))->width(), 26.0);
        QTRY_VERIFY(shownAndOpaque(start.item(QStringLiteral("onboardingBack"))));
        // The usual button gives way here to the connect button and the way on without Spotify.
        QVERIFY(!shownAndOpaque(start.item(QStringLiteral("onboardingContinue"))));
        QVERIFY(shownAndOpaque(start.item(QStringLiteral("connectSpotifyButton"))));
        // Pressed through its accessible action, so this also shows that assistive tools can use
        // the button.
        pressAccessibly(start.item(QStringLiteral("continueWithoutSpotify")));
        QCOMPARE(flow->step(), int(OnboardingFlow::HeardFrom));

        // "Other" opens a field under the answers and the card grows to hold it; Continue waits
        // for a text in it.
        QTRY_VERIFY(!start.item(QStringLiteral("connectSpotifyButton")));
        QQuickItem *holder = start.item(QStringLiteral("stepHolder"));
        // The card's size follows the step in a 320 ms motion.
        const auto settled = [&] {
            return qAbs(holder->height() - holder->property("currentHeight").toReal()) < 0.5
                && qAbs(card->height() - (holder->height() + 2 * 40 + 8 + 30 + 30 + 52)) < 0.5;
        };
        // Must come before the height is taken, or the rest of the last motion could pass for the
        // growth that "Other" causes.
        QTRY_VERIFY(settled());
        const qreal before = card->height();
        flow->setHeardFrom(QStringLiteral("Other"));
        QTRY_VERIFY(shownAndOpaque(start.item(QStringLiteral("otherField"))));
        QTRY_VERIFY(card->height() > before + 40);
        QVERIFY(!start.item(QStringLiteral("onboardingContinue"))->property("pressable").toBool());
        QQuickItem *input = itemNamed(start.item(QStringLiteral("otherField")), QStringLiteral("onboardingInput"));
        // The field takes the focus by itself; the keys below are sent to the window and depend on
        // it.
        QTRY_VERIFY(input->hasActiveFocus());
        for (const QChar c : QStringLiteral("A podcast"))
            QTest::keyClick(&start.view->window, c.toLatin1());
        QCOMPARE(flow->otherText(), QStringLiteral("A podcast"));
        QVERIFY(start.item(QStringLiteral("onboardingContinue"))->property("pressable").toBool());
        // Enter works from inside the text field too and does what Continue would do.
        start.enter();
        QCOMPARE(flow->step(), int(OnboardingFlow::AgeRange));
    }

    // The greeting over the shell runs on the kit's clock and takes itself away at 4.4 s.
    void theGreetingRunsOnceAndGoes()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        // Completed before the view exists, so the greeting is due from the view's first moment.
        store.completeOnboarding(QStringLiteral("Sam"), QStringLiteral("sam.vale@gmail.com"), true, std::nullopt, std::nullopt);
        RootViewWindow view(store, QSize(1360, 860), &fixture.clock);
        QVERIFY(view.root);
        QQuickItem *painter = view.item(QStringLiteral("welcomeAnimation"));
        QVERIFY(painter);
        // The animation stands at zero until the clock is advanced, so no real time slips in.
        QCOMPARE(painter->property("time").toDouble(), 0.0);
        QCOMPARE(painter->property("greeting").toString(), QStringLiteral("Welcome to Tallowen, Sam"));
        QCOMPARE(painter->width(), 1360.0);
        fixture.clock.advance(2000);
        // The painter counts in seconds, so 2000 ms must read as 2.0; the margin allows for
        // rounding to frames.
        QVERIFY(qAbs(painter->property("time").toDouble() - 2.0) < 0.02);
        QVERIFY(store.showWelcomeGreeting());
        // 2000 + 2400 makes 4400 ms, just the end of the greeting. The store's flag falls within
        // this call.
        fixture.clock.advance(2400);
        QVERIFY(!store.showWelcomeGreeting());
        // The item itself is removed a little later through the event loop, so this is waited for.
        QTRY_VERIFY(!view.item(QStringLiteral("welcomeAnimation")));
    }
};

// These tests open windows and send keys, so they need the full GUI application.
QTEST_MAIN(OnboardingScreenTest)
#include "onboarding_screen_test.moc"
