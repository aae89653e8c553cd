#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "app/performance/auto_quality.h"
#include "app/performance/quality_model.h"
#include "app/startup/app_composition.h"
#include "app/store/app_settings.h"
#include "app/store/app_store.h"
#include "support/manual_clock.h"
#include "support/temp_app_data.h"

#include <QCoroTask>
#include <QTest>

#include <boost/json.hpp>

#include <memory>

Q_DECLARE_METATYPE(Quality)

class AppCompositionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStoredModeOrTheMachinesChoice_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("mode"); // -1: the machine's choice
        QTest::addColumn<bool>("autoChosen");
        QTest::addColumn<bool>("answered");

        QTest::newRow("first start") << QString() << -1 << true << false;
        QTest::newRow("stored lite") << QStringLiteral("{\"quality\":\"lite\"}") << int(Quality::Lite) << false << false;
        QTest::newRow("stored balanced, answered") << QStringLiteral("{\"quality\":\"balanced\",\"quality_prompt_answered\":true}")
                                                   << int(Quality::Balanced) << false << true;
        QTest::newRow("unknown name") << QStringLiteral("{\"quality\":\"turbo\"}") << -1 << true << false;
        QTest::newRow("not a text") << QStringLiteral("{\"quality\":2,\"quality_prompt_answered\":\"true\"}") << -1 << true << false;
    }

    void theStoredModeOrTheMachinesChoice()
    {
        QFETCH(QString, settings);
        QFETCH(int, mode);
        QFETCH(bool, autoChosen);
        QFETCH(bool, answered);
        TempAppData appData;
        ManualClock clock;
        {
            const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
            if (!settings.isEmpty())
                writeJsonFile(folder, AppSettings::FileName, boost::json::parse(settings.toStdString()));
        }
        std::unique_ptr<AppComposition> app = QCoro::waitFor(AppComposition::bootstrap(clock));
        AppStore *store = &app->store();
        QVERIFY(store);
        QualityModel *quality = app->realQuality();
        QVERIFY(quality);
        QCOMPARE(quality->mode(), mode < 0 ? autoQuality() : Quality(mode));
        QCOMPARE(quality->autoChosen(), autoChosen);
        QCOMPARE(quality->promptAnswered(), answered);

        // Every change of the model is saved at once.
        quality->answerLighterPrompt(true);
        const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
        const boost::json::object saved = readJsonFile(folder, AppSettings::FileName);
        QCOMPARE(saved.at("quality").as_string(), "lite");
        QCOMPARE(saved.at("quality_prompt_answered").as_bool(), true);
    }
};

QTEST_MAIN(AppCompositionTest)
#include "app_composition_test.moc"
