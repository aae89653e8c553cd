/*
 * Drives the app's root view in a real window with synthetic keys, mouse events and resizes, then
 * checks both the store's state and the items found by object name. Most tests start a store
 * through StoreFixture, hand it to a RootViewWindow and act on that window; the fixture's player
 * counts play and pause toggles, which shows whether a key press reached playback. The last test
 * goes through AppRuntime instead, from start to the first frame and on to teardown. Keyboard
 * tests activate the window and wait for its exposure before they send keys, as focus depends on
 * it.
 */
#include "account/security/security_state.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "support/store_fixture.h"
#include "support/temp_app_data.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/screen_contexts.h"
#include "ui/kit/popups/popups.h"
#include "ui/shell/app_view_contexts.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The QML modules are static plugins that nothing in C++ refers to by symbol. These imports pull
// them into the binary; without one, the QML import of its module can fail at run time.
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

// Mapping the rect, rather than reading the width, takes in the scale of every ancestor: an item
// 248 wide in a view scaled by 0.5 gives a rect 124 wide.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// Each slot builds its own fixture and window, so no state passes from one test to the next and
// their order does not matter.
class AppShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Space has two meanings, told apart by focus: it toggles playback while the search box is
    // unfocused and types a space once the box has focus. The toggle count must therefore go to 1
    // and stay there.
    void ctrlKFocusesTheSearchBoxAndSpaceThenTypes()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QQuickItem *search = shell.item(QStringLiteral("searchBox"));
        QVERIFY(search);
        QVERIFY(!search->hasActiveFocus());

        // Sent before the search box has focus, so this press proves the shortcut works at all;
        // the unchanged count at the end would mean little without it.
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 1);

        QTest::keyClick(&shell.window, Qt::Key_K, Qt::ControlModifier);
        // Focus is waited for, since a Space sent too early would still count as a toggle.
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::keyClick(&shell.window, Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(search->property("text").toString(), QStringLiteral(" "));
        QCOMPARE(fixture.player->toggles, 1);
    }

    // Back undoes one layer at a time. Now playing lies over the navigation stack and is not an
    // entry of it, so with an artist open and now playing on top the depth is 1, not 2.
    void theBackButtonAndAltLeftGoBack()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QTRY_VERIFY(shell.item(QStringLiteral("appShell"))->hasActiveFocus());
        store.openArtist(QStringLiteral("a1"), std::nullopt, std::nullopt, QStringLiteral("Alpha"), QStringLiteral("audius"));
        fixture.player->setHasCurrentTrack(true);
        store.openNowPlaying();
        QVERIFY(store.nowPlayingOpen());
        QCOMPARE(store.navDepth(), 1);
        QTRY_VERIFY(!shownOnScreen(shell.item(QStringLiteral("mainLayer"))));

        const QPoint middle(640, 400);
        // The first press only closes now playing and leaves the depth at 1; the second, with
        // nothing on top, takes the artist off and brings it to 0.
        QTest::mousePress(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QTest::mouseRelease(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QVERIFY(!store.nowPlayingOpen());
        QCOMPARE(store.navDepth(), 1);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("mainLayer"))));

        QTest::mousePress(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QTest::mouseRelease(&shell.window, Qt::BackButton, Qt::NoModifier, middle);
        QCOMPARE(store.navDepth(), 0);

        // A new entry gives Alt+Left something to take off, as the mouse presses left the stack
        // empty.
        store.openArtist(QStringLiteral("a2"), std::nullopt, std::nullopt, QStringLiteral("Beta"), QStringLiteral("audius"));
        QTest::keyClick(&shell.window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(store.navDepth(), 0);
    }

    // Onboarding and the lock each cover the content. Their layers exist only while their gate is
    // up, so a missing item is checked for, not just a hidden one.
    void eachGateShowsItsLayer()
    {
        StoreFixture fixture;
        // A start with nothing stored leads to onboarding. The block below destroys this first
        // window before the fixture starts the store again.
        AppStore &first = fixture.startWith({});
        {
            RootViewWindow shell(first);
            QVERIFY(shell.root);
            QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("onboarding"))));
            QVERIFY(!shownOnScreen(shell.item(QStringLiteral("content"))));
            QVERIFY(!shownOnScreen(shell.item(QStringLiteral("playerBar"))));
            QVERIFY(!shell.item(QStringLiteral("lockScreen")));
        }

        AppStore &store = fixture.startPastGates();
        // Locked before the root view is built, so the view must come up behind the lock from the
        // state it finds, with no change signal to react to.
        store.securityState().lockNow();
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        QTRY_VERIFY(shownOnScreen(shell.item(QStringLiteral("lockScreen"))));
        QVERIFY(!shell.item(QStringLiteral("onboarding")));
        QVERIFY(!shownOnScreen(shell.item(QStringLiteral("content"))));
        QVERIFY(shell.item(QStringLiteral("nowPlayingOverlay"))); // still in the tree under the lock
        // Space while locked does nothing.
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 0);
    }

    // The store's flag and the item are checked apart: the flag has to drop without any input, and
    // the item has to leave the tree after it.
    void theGreetingRunsAndEnds()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        store.completeOnboarding(QStringLiteral("Mira"), QStringLiteral("mira@gmail.com"), true, std::nullopt, std::nullopt);
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        QTRY_VERIFY(shell.item(QStringLiteral("welcomeGreeting")));
        // The greeting runs in real time here, so this wait gets ten seconds in place of the five
        // QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(!store.showWelcomeGreeting(), 10000);
        QTRY_VERIFY(!shell.item(QStringLiteral("welcomeGreeting")));
    }

    // Below the 1280 px reference width the view is laid out larger and scaled down: 1024 / 1280 =
    // 0.8, and 768 / 0.8 gives a layout height of 960. Above it the scale stops at 1, so 1920 px
    // does not enlarge anything.
    void resizingAcrossTheReferenceKeepsState()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store, QSize(1024, 768));
        QVERIFY(shell.root);
        QQuickItem *viewport = shell.item(QStringLiteral("uiViewport"));
        QCOMPARE(viewport->scale(), 0.8);
        QCOMPARE(viewport->width(), 1280.0);
        QCOMPARE(viewport->height(), 960.0);
        QQuickItem *search = shell.item(QStringLiteral("searchBox"));
        search->setProperty("text", QStringLiteral("kept"));
        shell.root->setSize(QSize(1920, 1080));
        QCOMPARE(viewport->scale(), 1.0);
        // The same pointer as before the resize shows that the item was kept, not rebuilt with its
        // text copied over.
        QCOMPARE(shell.item(QStringLiteral("searchBox")), search);
        QCOMPARE(search->property("text").toString(), QStringLiteral("kept"));
    }

    // At the smallest window everything the app shows is drawn at the view's scale, the overlays
    // over the pages too.
    void overlaysShrinkWithTheView_data()
    {
        // For the two flyouts this is the object name of the item that opens them. The values
        // "tooltip" and "sleepTimer" pick their own branches in the test.
        QTest::addColumn<QString>("overlay");
        // In the view's own pixels; 0 for a tooltip, as wide as its text.
        QTest::addColumn<double>("width");
        QTest::newRow("tooltip") << "tooltip" << 0.0;
        QTest::newRow("sidebar flyout") << "sidebarTile_liked" << 248.0;
        QTest::newRow("logo flyout") << "sidebarLogo" << 236.0;
        QTest::newRow("sleep timer popover") << "sleepTimer" << 292.0;
    }

    // Each branch opens its overlay and leaves the item in shown and its unscaled width in width;
    // the checks after the branches are then the same for all four rows.
    void overlaysShrinkWithTheView()
    {
        QFETCH(QString, overlay);
        QFETCH(double, width);
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        // The view shares the fixture's clock, so the advance() calls below move its time without
        // real waiting.
        RootViewWindow shell(store, QSize(850, 650), &fixture.clock);
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        // About 0.664, set by the window's width alone. A 292 px popover should then be drawn
        // about 193.9 px wide and a 248 px flyout about 164.7 px.
        const double scale = 850.0 / 1280;
        QCOMPARE(shell.item(QStringLiteral("uiViewport"))->scale(), scale);
        fixture.clock.advance(1000); // the sidebar list's first layout counts as a scroll

        QQuickItem *shown = nullptr;
        if (overlay == QLatin1String("tooltip")) {
            QQuickItem *profile = shell.item(QStringLiteral("profileButton"));
            QTest::mouseMove(&shell.window, centreOf(profile));
            fixture.clock.advance(400);
            fixture.clock.advance(200);
            shown = profile->property("bubble").value<QQuickItem *>();
            QVERIFY(shown->isVisible());
            // The row holds 0 because the text decides the width; the bubble's own width takes its
            // place so that the scaled comparison below has something to compare with.
            width = shown->width();
        } else if (overlay == QLatin1String("sleepTimer")) {
            QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(shell.item(QStringLiteral("sleepTimerPress"))));
            QTRY_VERIFY(shell.item(QStringLiteral("sleepTimerPopover")));
            // Measured only once t has reached 1, as the position check further down needs the
            // panel at rest.
            QTRY_COMPARE(shell.item(QStringLiteral("sleepTimerPopover"))->property("t").toDouble(), 1.0);
            shown = shell.item(QStringLiteral("sleepTimerPanel"));
            QCOMPARE(shown->width(), width);
        } else {
            QQuickItem *owner = shell.item(overlay);
            QTest::mouseMove(&shell.window, centreOf(owner));
            // The overlay has to be up before the clock moves on, or the 260 ms would pass before
            // there was a flyout to open.
            QTRY_VERIFY(owner->property("flyoutState").value<QObject *>()->property("overlayShown").toBool());
            fixture.clock.advance(260);
            shown = owner->property("flyout").value<QQuickItem *>();
            QTRY_COMPARE(shown->width(), width);
        }
        const QRectF drawn = sceneRect(shown);
        // Half a pixel of slack takes up rounding, yet an unscaled overlay would miss by far more:
        // 236 px against about 156.7.
        QVERIFY2(qAbs(drawn.width() - width * scale) < 0.5,
                 qPrintable(QStringLiteral("drawn %1 px wide, not %2").arg(drawn.width()).arg(width * scale)));
        QVERIFY(QRectF(0, 0, 850, 650).contains(drawn));
        // Being under the overlay layer is what makes an overlay follow the view's scale while it
        // still lies over the pages.
        QVERIFY(shell.item(QStringLiteral("overlayLayer"))->isAncestorOf(shown));
        if (overlay == QLatin1String("sleepTimer")) {
            // 14 px above the button, in the view's pixels.
            const QRectF button = sceneRect(shell.item(QStringLiteral("sleepTimerButton")));
            // The gap shrinks too: 14 * 0.664 is about 9.3 window pixels.
            QVERIFY(qAbs(drawn.bottom() - (button.top() - 14 * scale)) < 0.5);
        }
    }

    // The toggle count tells who got each Space: it grows with nothing open and stands still while
    // a popover or a dialog is shown. Each part ends with a press after closing, which proves that
    // the shortcut comes back.
    void spaceLeavesTheKeyToAShownPopover()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        RootViewWindow shell(store);
        QVERIFY(shell.root);
        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QTRY_VERIFY(shell.item(QStringLiteral("appShell"))->hasActiveFocus());
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 1);

        // The sleep timer's popover.
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, centreOf(shell.item(QStringLiteral("sleepTimerPress"))));
        QTRY_VERIFY(shell.item(QStringLiteral("sleepTimerPopover")));
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 1);
        // A click outside closes it, and Space plays and pauses again.
        QTest::mouseClick(&shell.window, Qt::LeftButton, Qt::NoModifier, QPoint(640, 200));
        QTRY_VERIFY(!shell.item(QStringLiteral("sleepTimerPopover")));
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 2);

        // A dialog the same.
        Popups popups;
        // QPointer turns null when the dialog is destroyed, so the wait after close() checks that
        // the object is gone and not merely hidden.
        QPointer<QObject> dialog = popups.showAppDialog(shell.item(QStringLiteral("appShell")), nullptr);
        QVERIFY(dialog);
        // The key is sent only after the dialog reports itself opened; during the opening the
        // result could depend on timing.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 2);
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog);
        QTest::keyClick(&shell.window, Qt::Key_Space);
        QCOMPARE(fixture.player->toggles, 3);
    }

    // The whole start-up with no stored data: the runtime loads the root view into a window
    // already on screen, and the store must come up on its defaults with onboarding needed and no
    // lock.
    void aStartOnAnEmptyFolderReachesTheFirstFrame()
    {
        TempAppData appData;
        QQuickWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Held by pointer so that the runtime can be destroyed at a chosen point, while the window
        // is still alive.
        auto runtime = std::make_unique<AppRuntime>(&window, QStringList());
        AppViewContexts::installOn(*runtime);
        // Connected before start(), or a signal sent during that call would be missed.
        QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
        QVERIFY(runtime->start());
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        // Made after the load, so frames drawn by the still empty window do not count; update()
        // asks for a new one.
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.update();
        QTRY_VERIFY(frames.count() > 0);

        AppStore *store = runtime->store();
        QVERIFY(store);
        QVERIFY(store->started());
        QCOMPARE(store->page(), AppPage::Explore);
        QCOMPARE(store->backdrop(), QStringLiteral("daybreak"));
        QVERIFY(store->needsOnboarding());
        QVERIFY(!store->isLocked());
        QVERIFY(shownOnScreen(itemNamed(window.contentItem(), QStringLiteral("onboarding"))));
        // The start page is the one on stage, under the onboarding, and the only one made yet.
        QVERIFY(itemNamed(window.contentItem(), QStringLiteral("pageHolder_Explore"))->property("keptOnstage").toBool());
        // Holders exist for pages not yet visited, while the page inside is made on first use.
        // Trending therefore has a holder here but no page until showPage() below.
        QVERIFY(!itemNamed(window.contentItem(), QStringLiteral("pageHolder_Trending"))->property("keptOnstage").toBool());
        QVERIFY(itemNamed(window.contentItem(), QStringLiteral("page_Explore")));
        for (const QString &other : {QStringLiteral("Trending"), QStringLiteral("Liked songs"), QStringLiteral("Settings")})
            QVERIFY2(!itemNamed(window.contentItem(), QStringLiteral("page_") + other), qPrintable(other));
        store->showPage(AppPage::Trending, std::nullopt);
        QTRY_VERIFY(itemNamed(window.contentItem(), QStringLiteral("page_Trending")));
        // Ends the runtime before the window and the temporary folder. The store pointer came from
        // the runtime and must not be used past this point.
        runtime.reset();
    }
};

QTEST_MAIN(AppShellTest)
#include "app_shell_test.moc"
