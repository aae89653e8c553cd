#include "app/performance/activity_watcher.h"
#include "app/performance/quality_model.h"
#include "app/startup/app_composition.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "support/screen_contexts.h"
#include "support/temp_app_data.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

// The start-up's wiring of the performance mode and the activity watcher, on a first start.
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
            AppRuntime runtime(&window, {});
            // The views' contexts without the background's program, whose outcome the test gives.
            runtime.setViewSetup([&runtime](QQmlEngine &engine) {
                auto views = std::make_unique<QObject>();
                AppContext *app = &ScreenContexts(engine).app;
                QObject::connect(&runtime, &AppRuntime::storeBuilt, views.get(), [app](AppStore *store) { app->setStore(store); });
                return views;
            });
            // The shader's outcome may come before the root view runs: it waits for it.
            runtime.shaderLoadFinished(false);
            QVERIFY(runtime.start());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));

            QualityModel *quality = runtime.composition()->realQuality();
            QVERIFY(quality);
            QCOMPARE(static_cast<QualityModelInterface *>(quality), runtime.store()->qualityModel());
            QVERIFY(quality->autoChosen());
            QCOMPARE(quality->mode(), Quality::Lite);
            // The activity watcher is on the window from the root view's start.
            QVERIFY(runtime.activityWatcher().installed());
            QVERIFY(runtime.activityWatcher().active());
            // The app goes while its window still draws.
        }
    }
};

QTEST_MAIN(AppRuntimeTest)
#include "app_runtime_test.moc"
