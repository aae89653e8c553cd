#include "account/security/security_state.h"
#include "app/performance/activity_watcher.h"
#include "app/performance/quality_model.h"
#include "app/startup/app_composition.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_settings.h"
#include "app/store/app_store.h"
#include "core/appdata/json_files.h"
#include "support/fakes/keyring/late_keyring.h"
#include "support/manual_clock.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "support/temp_app_data.h"
#include "ui/kit/env/kit_environment.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

// A runtime whose views get their contexts as the app's do, the store once it is built, but not
// the background's program, whose outcome the tests give. `kit` is set to the engine's kit.
std::unique_ptr<AppRuntime> runtimeIn(QQuickWindow &window, DataProtector::Options protection = DataProtector::defaultOptions(),
                                      KitContext **kit = nullptr)
{
    auto runtime = std::make_unique<AppRuntime>(&window, QStringList(), std::move(protection));
    runtime->setViewSetup([runtime = runtime.get(), kit](QQmlEngine &engine) {
        auto views = std::make_unique<QObject>();
        ScreenContexts contexts(engine);
        AppContext *app = &contexts.app;
        if (kit)
            *kit = &contexts.kit;
        QObject::connect(runtime, &AppRuntime::storeBuilt, views.get(), [app](AppStore *store) { app->setStore(store); });
        return views;
    });
    return runtime;
}

void closeWindow(QQuickWindow &window)
{
    window.hide();
    QCoreApplication::processEvents();
}

} // namespace

// The start-up's sequence in the real window: the start view at once, the store when the key is
// there, the performance mode settled before the shell is built, and the activity watcher.
class AppRuntimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFirstStartWatchesAndFallsBackWithoutTheShader()
    {
        TempAppData appData;
        QQuickWindow window;
        window.resize(1280, 800);
        {
            auto runtime = runtimeIn(window);
            QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
            // The shader's outcome may come before the store is built: it waits for it.
            runtime->shaderLoadFinished(false);
            QVERIFY(runtime->start());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(loaded.count(), 1);
            QVERIFY(loaded.first().first().toBool());

            QualityModel *quality = runtime->composition()->realQuality();
            QVERIFY(quality);
            QCOMPARE(static_cast<QualityModelInterface *>(quality), runtime->store()->qualityModel());
            QVERIFY(quality->autoChosen());
            QCOMPARE(quality->mode(), Quality::Lite);
            // The activity watcher is on the window from the root view's start.
            QVERIFY(runtime->activityWatcher().installed());
            QVERIFY(runtime->activityWatcher().active());
            closeWindow(window);
        }
    }

    // A software rasterizer draws every frame on the processor: an automatic choice starts in
    // lite, so the shell is built without its moving background; a mode the user stored stays.
    void aSoftwareRasterizerStartsAnAutomaticChoiceInLite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen automatically") << QString() << "lite";
        QTest::newRow("full from settings.json") << "full" << "full";
        QTest::newRow("balanced from settings.json") << "balanced" << "balanced";
    }

    void aSoftwareRasterizerStartsAnAutomaticChoiceInLite()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TempAppData appData;
        if (!stored.isEmpty()) {
            // The app's own files, under the key the start will find in its key file.
            DataProtector::Options options = DataProtector::defaultOptions();
            options.sealedFolder = appData.appFolder();
            const AppDataFolder folder = QCoro::waitFor(openAppDataFolder(options));
            boost::json::object settings;
            settings["quality"] = stored.toStdString();
            writeJsonFile(folder, AppSettings::FileName, settings);
        }
        QQuickWindow window;
        window.resize(1280, 800);
        KitContext *kit = nullptr;
        auto runtime = runtimeIn(window, DataProtector::defaultOptions(), &kit);
        QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
        // What the shell is built in: the kit's mode as the root view comes.
        QString builtIn;
        connect(runtime.get(), &AppRuntime::rootViewLoaded, this, [&builtIn, &kit] {
            const KitEnvironment::Quality mode = kit->environment().quality();
            builtIn = mode == KitEnvironment::Quality::Lite ? QStringLiteral("lite")
                : mode == KitEnvironment::Quality::Balanced ? QStringLiteral("balanced") : QStringLiteral("full");
        });
        runtime->rendererFound(true);
        QVERIFY(runtime->start());
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QualityModel *quality = runtime->composition()->realQuality();
        QVERIFY(quality);
        QCOMPARE(quality->autoChosen(), stored.isEmpty());
        QCOMPARE(quality->modeName(), expected);
        QCOMPARE(builtIn, expected);
        closeWindow(window);
    }

    // The user's keyring asks for its password and the user answers 5 s later. The window shows
    // the page background meanwhile, no gate at all; when the key comes the lock screen the saved
    // password asks for shows, never the onboarding a start without the saved data would show.
    void aLateKeyringShowsTheFirstFrameFirstAndTheRightGateAfter()
    {
        TempAppData appData;
        const QByteArray key(DataProtector::KeySize, 's');
        {
            // The fixture's own folder, its files sealed with `key`; copied into this start's folder.
            StoreFixture fixture;
            boost::json::object settings;
            settings["welcomed"] = true;
            settings["user_email"] = "mira@gmail.com";
            settings["legal_version"] = 1;
            settings["seen_version"] = "1.1.2";
            writeJsonFile(fixture.folder, AppSettings::FileName, settings);
            AppStore &store = fixture.startWith(settings);
            QVERIFY(QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))));
            QVERIFY(appData.writeFile(QStringLiteral("Tallowen/settings.json"),
                                      fixture.appData.readFile(QStringLiteral("Tallowen/settings.json"))));
            QVERIFY(appData.writeFile(QStringLiteral("Tallowen/security.json"),
                                      fixture.appData.readFile(QStringLiteral("Tallowen/security.json"))));
        }

        ManualClock keyringClock;
        auto keyring = std::make_shared<LateKeyring>(keyringClock, 5000, key);
        DataProtector::Options protection;
        protection.keyFolder = appData.keyFolder();
        protection.keyring = keyring;

        QQuickWindow window;
        window.resize(1280, 800);
        auto runtime = runtimeIn(window, protection);
        QSignalSpy loaded(runtime.get(), &AppRuntime::rootViewLoaded);
        QVERIFY(runtime->start());
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first frame is drawn while the keyring is still asked: the start view alone.
        QTRY_VERIFY(frames.count() > 0);
        QTRY_COMPARE(keyring->reads(), 1);
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!runtime->store());
        QVERIFY(shownOnScreen(runtime->startView()));
        QVERIFY(!itemNamed(window.contentItem(), QStringLiteral("appShell")));
        QVERIFY(!itemNamed(window.contentItem(), QStringLiteral("onboarding")));

        keyringClock.advance(4999);
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 0);
        keyringClock.advance(1);
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(!runtime->startView());
        AppStore *store = runtime->store();
        QVERIFY(!store->needsOnboarding());
        QVERIFY(store->isLocked());
        QTRY_VERIFY(shownOnScreen(itemNamed(window.contentItem(), QStringLiteral("lockScreen"))));
        QVERIFY(!itemNamed(window.contentItem(), QStringLiteral("onboarding")));
        closeWindow(window);
    }
};

QTEST_MAIN(AppRuntimeTest)
#include "app_runtime_test.moc"
