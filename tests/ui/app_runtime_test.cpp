#include "app/performance/activity_watcher.h"
#include "app/performance/quality_model.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "support/temp_app_data.h"
#include "ui/core/app_store_singleton.h"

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
            runtime.setStoreReady([](AppStore *store) { AppStoreSingleton::setInstance(store); });
            // The shader's outcome may come before the root view runs: it waits for it.
            runtime.shaderLoadFinished(false);
            QVERIFY(runtime.start());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));

            auto *quality = qobject_cast<QualityModel *>(runtime.store()->qualityModel());
            QVERIFY(quality);
            QVERIFY(quality->autoChosen());
            QCOMPARE(quality->mode(), Quality::Lite);
            // The activity watcher is on the window from the root view's start.
            QVERIFY(ActivityWatcher::instance().installed());
            QVERIFY(ActivityWatcher::instance().active());
            // The app goes while its window still draws.
        }
        AppStoreSingleton::setInstance(nullptr);
    }
};

QTEST_MAIN(AppRuntimeTest)
#include "app_runtime_test.moc"
