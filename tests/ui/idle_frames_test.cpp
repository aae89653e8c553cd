#include "account/security/security_state.h"
#include "app/performance/activity_watcher.h"
#include "app/store/app_store.h"
#include "support/frame_counter.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "explore_trending_pill_state.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStyleHints>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// The real root view over a store on fake services, its kit on the fixture's clock with the
// background's program loaded, with the frames it draws counted.
class CountedShell
{
public:
    explicit CountedShell(StoreFixture &fixture)
        : clock(fixture.clock)
        , view(fixture.store(), QSize(1280, 800), &fixture.clock)
    {
        if (!view.root)
            return;
        // The moving background runs only with its program; without it nothing here would move.
        // The background may have started the load already; the wait is for its end either way.
        AuroraProgram &program = KitContext::of(view.engine).auroraProgram();
        program.load();
        if (!QTest::qWaitFor([&program] { return program.isLoaded(); }, 5000))
            qWarning("the background's program did not load");
        frames = std::make_unique<FrameCounter>(&view.window);
    }

    bool ready() { return frames && KitContext::of(view.engine).auroraProgram().isLoaded(); }
    QQuickItem *item(const QString &name) const { return view.item(name); }
    KitEnvironment &environment() { return KitContext::of(view.engine).environment(); }
    QQuickWindow &window() { return view.window; }

    ManualClock &clock;
    RootViewWindow view;
    std::unique_ptr<FrameCounter> frames;
};

void setPassword(AppStore &store)
{
    if (!QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))))
        qWarning("the password was not set");
}

} // namespace

// What nobody can see, and what stands still, draws nothing: every frame is the processor's work
// on a machine without a graphics driver. Each case counts the real shell's frames over 2 s of
// the kit's clock, with real time passing beside it for the toolkit's own animations.
class IdleFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The counter sees the background that moves while somebody watches the pages in full mode:
    // the cases below stand still for a reason, not because nothing could move.
    void theBackgroundMovesWhileSomebodyWatches()
    {
        StoreFixture fixture;
        fixture.startWith(StoreFixture::pastGatesSettings());
        setPassword(fixture.store());
        fixture.quality->setMode(QStringLiteral("full"));
        CountedShell shell(fixture);
        QVERIFY(shell.ready());
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
        QTRY_VERIFY(shell.item(QStringLiteral("pageBackground"))->property("running").toBool());
        QVERIFY(shell.frames->framesOver(shell.clock, 2000) > 10);
    }

    void nothingDrawsAtRest_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("mode");
        QTest::newRow("onboarding") << "onboarding" << "full";
        QTest::newRow("lock screen") << "lock" << "full";
        QTest::newRow("legal consent") << "legal" << "full";
        QTest::newRow("what's new") << "whatsNew" << "full";
        QTest::newRow("now-playing overlay open") << "nowPlaying" << "full";
        QTest::newRow("minimised") << "minimised" << "full";
        QTest::newRow("nobody watching") << "inactive" << "full";
        QTest::newRow("lite, pages at rest") << "pages" << "lite";
        QTest::newRow("lite, onboarding") << "onboarding" << "lite";
        QTest::newRow("lite, search field focused") << "search" << "lite";
    }

    void nothingDrawsAtRest()
    {
        QFETCH(QString, scene);
        QFETCH(QString, mode);
        StoreFixture fixture;
        boost::json::object settings = StoreFixture::pastGatesSettings();
        if (scene == QLatin1String("legal"))
            settings["legal_version"] = 0;
        if (scene == QLatin1String("whatsNew"))
            settings["seen_version"] = "1.0.0";
        if (scene == QLatin1String("onboarding"))
            settings = {};
        AppStore &store = fixture.startWith(settings);
        if (scene != QLatin1String("onboarding"))
            setPassword(store);
        if (scene == QLatin1String("lock"))
            store.securityState().lockNow();
        fixture.quality->setMode(mode);

        CountedShell shell(fixture);
        QVERIFY(shell.ready());
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
        // The watcher on the test's clock, as the app wires it to the kit.
        ActivityWatcher watcher(fixture.clock);
        if (scene == QLatin1String("minimised") || scene == QLatin1String("inactive")) {
            QObject::connect(&watcher, &ActivityWatcher::activeChanged, &shell.window(),
                             [&shell](bool active) { shell.environment().setUserActive(active); });
            watcher.install(&shell.window());
            QVERIFY(watcher.active());
        }
        const QString gate = scene == QLatin1String("onboarding") ? QStringLiteral("onboarding")
            : scene == QLatin1String("lock")                      ? QStringLiteral("lockScreen")
            : scene == QLatin1String("legal")                     ? QStringLiteral("consentGate")
            : scene == QLatin1String("whatsNew")                  ? QStringLiteral("whatsNewWindow")
                                                                  : QString();
        if (!gate.isEmpty())
            QTRY_VERIFY(shell.item(gate) && shell.item(gate)->isVisible());
        // The lock screen's password field has the focus and its caret blinks: that is the one
        // drawing the screen does at rest.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        const auto restoreFlash = qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
        if (scene == QLatin1String("lock"))
            QGuiApplication::styleHints()->setCursorFlashTime(0);
        if (scene == QLatin1String("onboarding")) {
            // The welcome step's logo floats for as long as it shows; the next step is at rest.
            QObject *flow = shell.item(gate)->property("flow").value<QObject *>();
            QVERIFY(flow && QMetaObject::invokeMethod(flow, "next"));
            QCOMPARE(flow->property("step").toInt(), 1);
        }
        if (scene == QLatin1String("nowPlaying")) {
            fixture.player->setHasCurrentTrack(true);
            store.openNowPlaying();
            QTRY_VERIFY(!shell.item(QStringLiteral("mainLayer"))->isVisible());
        }
        if (scene == QLatin1String("search")) {
            // The caret blinks only for a while after the field got the focus.
            QQuickItem *search = shell.item(QStringLiteral("searchBox"));
            QVERIFY(search);
            search->forceActiveFocus();
            QTRY_VERIFY(search->hasActiveFocus());
        }
        if (scene == QLatin1String("minimised")) {
            shell.window().showMinimized();
            QTRY_VERIFY(!watcher.active());
        }
        if (scene == QLatin1String("inactive")) {
            fixture.clock.advance(ActivityWatcher::IdleMs);
            QVERIFY(!watcher.active());
        }

        QVERIFY2(shell.frames->settle(shell.clock), "the shell did not come to rest");
        // The 2 s begin as the pill's pulse comes round again: behind a gate, under the overlay
        // or in lite it must not run.
        fixture.clock.advance(ExploreTrendingPillState::NudgeIntervalMs - 1000);
        QCOMPARE(shell.frames->framesOver(shell.clock, 2000), 0);
    }
};

QTEST_MAIN(IdleFramesTest)
#include "idle_frames_test.moc"
