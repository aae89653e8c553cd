/*
 * Proves that QML can reach the store's services as typed properties and that bindings follow
 * them. A small QML object is created over a store from StoreFixture; it keeps the services in
 * properties of their own QML types and reads values from most of them. The tests then compare
 * those properties with what the C++ getters return, first at rest and then after a sign-in, a
 * lock and a change of quality mode. Creation has to succeed before a property is read, so both
 * tests check the object first.
 */
#include "ui/core/service_types.h"
#include "app/performance/quality_model_interface.h"
#include "platform/audio/audio_devices.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The QML module is linked in statically, and without this import its plugin wouldn't be
// registered and the import of Tallowen.Core would fail.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)

namespace {

// Every service the screens use, reached from QML as the AppStore's typed properties: each is
// held in a property of the service's QML type (which fails on a wrong type) and one of its values
// is read.
const char *const ServicesQml = R"(
import QtQuick
import Tallowen.Core

QtObject {
    property SecurityState security: AppStore.securityState
    property bool hasPassword: AppStore.securityState.hasPassword
    property bool locked: AppStore.securityState.locked

    property SpotifyAccount spotifyAccount: AppStore.spotifyAccount
    property bool spotifyDisconnected: AppStore.spotifyAccount.status === SpotifyAccount.Disconnected
    property string spotifyUser: AppStore.spotifyAccount.profile.displayName

    property SpotifyClient spotifyLibrary: AppStore.spotifyLibrary
    property bool libraryIdle: AppStore.spotifyLibrary.status === SpotifyClient.Idle

    property AccountSession accountSession: AppStore.accountSession
    property bool signedIn: AppStore.accountSession.status === AccountSession.SignedIn
    property string sessionEmail: AppStore.accountSession.email

    property LibrarySync librarySync: AppStore.librarySync
    property bool syncing: AppStore.librarySync.syncing

    property UpdateService updates: AppStore.updates
    property string runningVersion: AppStore.updates.currentVersion
    property bool updaterIdle: AppStore.updates.status === UpdateService.Idle

    property ChartsService charts: AppStore.charts
    property bool chartsIdle: AppStore.charts.status === ChartsService.Idle

    property FreshDrops freshDrops: AppStore.freshDrops
    property LyricsService lyrics: AppStore.lyrics

    property RecommendationEngine recommendations: AppStore.recommendations
    property int basedOnCount: AppStore.recommendations.basedOn.length
    property bool mixLoading: AppStore.recommendations.loading

    property QualityModel quality: AppStore.quality
    property bool lite: AppStore.quality.mode === Quality.Lite
    property string liteLabel: AppStore.quality.labelOf(Quality.Lite)

    property AudioOutputs audioOutputs: AppStore.audioOutputs
    property int outputCount: AppStore.audioOutputs.outputs.length
    property string firstOutput: outputCount > 0 ? AppStore.audioOutputs.outputs[0].id : ""

    function chooseLite() { AppStore.quality.setMode(Quality.Lite) }
}
)";

// The snippet over a composed store past its gates.
struct ServicesView {
    // The members are complete when this body runs, so the store already exists. The contexts must
    // be set up before create(), because the bindings are first evaluated there and read AppStore.
    ServicesView()
    {
        const ScreenContexts contexts(engine, &store);
        // The URL only names the snippet in error messages and as the base for relative paths; the
        // text itself comes from ServicesQml.
        component.setData(ServicesQml, QUrl(QStringLiteral("qrc:/ServiceAccessorsTest.qml")));
        // create() returns null if a type or import is wrong. The tests then report errorString()
        // instead of going on.
        services.reset(component.create());
    }

    // Needs services to be set. An unknown name gives an invalid QVariant, not an error.
    QVariant value(const char *name) const { return services->property(name); }

    // The order of the members matters. The store reference is filled by a call on the fixture, so
    // the fixture comes first, and the component needs the engine. Destruction runs backwards, so
    // the QML object and its bindings go before the engine and the store they use.
    StoreFixture fixture;
    AppStore &store = fixture.startPastGates();
    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> services;
};

} // namespace

class ServiceAccessorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyServiceIsReachableAndTypedFromQml()
    {
        ServicesView view;
        QVERIFY2(view.services, qPrintable(view.component.errorString()));
        AppStore &store = view.store;

        // The names must match the properties in ServicesQml, as they are looked up by text.
        const std::pair<const char *, QObject *> held[] = {
            {"security", &store.securityState()},
            {"spotifyAccount", store.spotifyAccount()},
            {"spotifyLibrary", store.spotifyClient()},
            {"accountSession", store.accountSession()},
            {"librarySync", store.librarySync()},
            {"updates", &store.updateService()},
            {"charts", store.chartsService()},
            {"freshDrops", store.freshDrops()},
            {"lyrics", &store.lyricsService()},
            {"recommendations", store.recommendationEngine()},
            {"quality", store.qualityModel()},
            {"audioOutputs", store.audioOutputs()},
        };
        for (const auto &[name, service] : held) {
            // Checked first, since a null service would equal a null property in the next line and
            // pass. The name serves as the failure message.
            QVERIFY2(service, name);
            // Compares addresses, so QML must hold the very object that C++ uses, not merely one
            // of the same type.
            QCOMPARE(view.value(name).value<QObject *>(), service);
        }

        // The fixture's store comes with a password set and its lock already open.
        QCOMPARE(view.value("hasPassword").toBool(), true);
        QCOMPARE(view.value("locked").toBool(), false);
        QCOMPARE(view.value("spotifyDisconnected").toBool(), true);
        QCOMPARE(view.value("spotifyUser").toString(), QString());
        QCOMPARE(view.value("libraryIdle").toBool(), true);
        // A misspelt enum name in QML is undefined and would give false here too.
        // bindingsFollowTheServices therefore brings signedIn and lite to true.
        QCOMPARE(view.value("signedIn").toBool(), false);
        QCOMPARE(view.value("syncing").toBool(), false);
        QCOMPARE(view.value("runningVersion").toString(), QStringLiteral("1.1.2"));
        QCOMPARE(view.value("updaterIdle").toBool(), true);
        QCOMPARE(view.value("chartsIdle").toBool(), true);
        QCOMPARE(view.value("basedOnCount").toInt(), 0);
        QCOMPARE(view.value("mixLoading").toBool(), false);
        QCOMPARE(view.value("lite").toBool(), false);
        // This value comes from a method call with an enum argument, so it also covers calling a
        // service from QML.
        QCOMPARE(view.value("liteLabel").toString(), QStringLiteral("Lite"));
        // The sound server's outputs, as C++ lists them (the test session's null sinks).
        const QList<AudioOutput> outputs = AudioDevices::listAudioOutputs();
        // At least one output is needed before first() is called below, and with none the id in
        // QML would just be empty.
        QVERIFY(!outputs.isEmpty());
        QCOMPARE(view.value("outputCount").toInt(), int(outputs.size()));
        QCOMPARE(view.value("firstOutput").toString(), outputs.first().id);
    }

    // The bindings follow the services through each value's own signal.
    void bindingsFollowTheServices()
    {
        ServicesView view;
        QVERIFY2(view.services, qPrintable(view.component.errorString()));
        AppStore &store = view.store;

        // Waits for the sign-in to finish. The bindings are then read without another turn of the
        // event loop, so the change signals must have updated them by now.
        QCoro::waitFor(store.accountSession()->signInWithEmailLink(QStringLiteral("mira@gmail.com")));
        QCOMPARE(view.value("signedIn").toBool(), true);
        QCOMPARE(view.value("sessionEmail").toString(), QStringLiteral("mira@gmail.com"));

        store.securityState().lockNow();
        QCOMPARE(view.value("locked").toBool(), true);

        // A call from QML reaches the service, and the setting is saved.
        QSignalSpy modeChanged(store.qualityModel(), &QualityModelInterface::modeChanged);
        // Calls the QML function by its name. It runs before invokeMethod returns, so the mode can
        // be compared at once.
        QMetaObject::invokeMethod(view.services.get(), "chooseLite");
        QCOMPARE(store.qualityModel()->mode(), Quality::Lite);
        // One change must give one signal; a second would mean that the mode was announced twice.
        QCOMPARE(modeChanged.count(), 1);
        QCOMPARE(view.value("lite").toBool(), true);
        // The file is read without waiting, so the setting has to be written as part of the
        // change. The text searched for has no blanks, so it depends on compact JSON.
        QVERIFY(view.fixture.fileText(QStringLiteral("settings.json")).contains(QStringLiteral("\"quality\":\"lite\"")));
    }
};

// The snippet imports QtQuick, so a GUI application is created here, unlike the guiless main used
// for tests of plain models.
QTEST_MAIN(ServiceAccessorsTest)
#include "service_accessors_test.moc"
