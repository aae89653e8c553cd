// The contexts scoped to a QML engine: each engine's singletons, items and cover pictures come
// from its own context, and no engine takes over what a context owns.

#include "support/manual_clock.h"
#include "support/picture_bytes.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/core/window_controls.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/covers/cover_backdrop_cache.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/covers/cover_images.h"
#include "ui/kit/covers/local_cover_store.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"
#include "ui/kit/tracks/kit_tracks.h"

#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickAsyncImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Checks that the objects QML sees through an engine are the very ones held by that engine's
// context, by comparing addresses rather than values. Small QML documents read the singletons or
// create items, and the C++ side looks up the same context through KitContext::of. Some tests set
// the contexts up first and some leave the engine to get its own, and a second engine or context
// serves as the contrast. Contexts that a test supplies have to be in place before any QML reads a
// singleton.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

// The singletons an engine hands its views, read from QML; the store only where there is one.
std::unique_ptr<QObject> singletonsOf(QQmlEngine &engine, bool withStore)
{
    // Each property is bound to one singleton, so creating the object makes the engine resolve
    // them all. The AppStore line is added only on request.
    const QByteArray qml = QByteArrayLiteral("import QtQuick\nimport Tallowen.Core\nimport Tallowen.Kit\n"
                                             "QtObject {\n"
                                             "    property QtObject environment: KitEnvironment\n"
                                             "    property QtObject tracks: KitTracks\n"
                                             "    property QtObject backdrops: CoverBackdropCache\n"
                                             "    property QtObject program: AuroraProgram\n"
                                             "    property QtObject windowCommands: WindowBridge\n")
        + (withStore ? QByteArrayLiteral("    property QtObject store: AppStore\n") : QByteArray()) + "}\n";
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/singletons.qml")));
    // The caller owns the object and must let it go before its engine; the tests do so by
    // declaring it after the engine.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

// Gives null for a property that does not exist or holds no object, so a misspelt name fails the
// comparison instead of crashing.
QObject *read(const std::unique_ptr<QObject> &object, const char *name)
{
    return object->property(name).value<QObject *>();
}

// Asks the engine's cover provider for a picture and waits for its answer: the picture, or a null
// one with the error.
QImage requestCover(QQmlEngine &engine, const QString &address)
{
    // The engine returns the base type, or null when no provider has this id. The cast is
    // unchecked and relies on the provider being an asynchronous one.
    auto *provider = static_cast<QQuickAsyncImageProvider *>(engine.imageProvider(QString::fromLatin1(CoverImageProvider::ProviderId)));
    if (!provider)
        return {};
    const QString id = CoverImageProvider::idFor({CoverImageProvider::Request::Kind::Cover, 128, address});
    // Called directly, without an Image element, so the response and the texture factory below are
    // this function's to delete.
    std::unique_ptr<QQuickImageResponse> response(provider->requestImageResponse(id, QSize()));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // No provider, no answer within 5 s and no texture all come back as the same null image.
    if (!finished.wait(5000))
        return {};
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    return texture ? texture->image() : QImage();
}

} // namespace

class KitContextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachEngineHandsOutItsOwnContextsObjects()
    {
        StoreFixture fixture;
        QQmlEngine first;
        // Set up before the first QML is loaded, so that the engine finds these contexts and has
        // no need of fresh ones.
        const ScreenContexts contexts(first, &fixture.store());
        first.addImportPath(QStringLiteral("qrc:/"));
        const auto seen = singletonsOf(first, true);
        QVERIFY(seen);
        KitContext &kit = contexts.kit;
        QCOMPARE(read(seen, "environment"), &kit.environment());
        QCOMPARE(read(seen, "tracks"), &kit.tracks());
        QCOMPARE(read(seen, "backdrops"), &kit.backdrops());
        QCOMPARE(read(seen, "program"), &kit.auroraProgram());
        QCOMPARE(read(seen, "windowCommands"), &contexts.app.windowControls());
        QCOMPARE(read(seen, "store"), &fixture.store());
        QCOMPARE(&KitContext::of(first), &kit);

        // An engine that was given no contexts gets fresh ones of its own, without a store.
        QQmlEngine second;
        second.addImportPath(QStringLiteral("qrc:/"));
        const auto other = singletonsOf(second, false);
        QVERIFY(other);
        // Looked up after the QML has run: the comparisons below show that QML and C++ reach one
        // and the same context, whichever asks first.
        KitContext &own = KitContext::of(second);
        QVERIFY(&own != &kit);
        QCOMPARE(read(other, "environment"), &own.environment());
        QCOMPARE(read(other, "tracks"), &own.tracks());
        QVERIFY(read(other, "windowCommands") != &contexts.app.windowControls());
        QVERIFY(!AppContext::of(second).store());
    }

    void theContextOutlivesTheEngineThatUsedIt()
    {
        KitContext kit;
        // These pointers turn null when their object is deleted, so they can be tested safely
        // after the engine has gone.
        QPointer<KitEnvironment> environment(&kit.environment());
        QPointer<KitTracks> tracks(&kit.tracks());
        QPointer<AuroraProgram> program(&kit.auroraProgram());
        {
            // The inner block ends the engine's life before the context's. The singletons are read
            // inside it, so the engine has really handled the objects it must leave alone.
            QQmlEngine engine;
            kit.attach(engine);
            engine.addImportPath(QStringLiteral("qrc:/"));
            const auto seen = singletonsOf(engine, false);
            QVERIFY(seen);
            QCOMPARE(read(seen, "environment"), environment.data());
        }
        // The engine owned none of them.
        QVERIFY(environment);
        QVERIFY(tracks);
        QVERIFY(program);
        // Beyond still existing, the environment has to take a new value and give it back.
        kit.environment().setReduceMotion(true);
        QVERIFY(kit.environment().reduceMotion());
    }

    void itemsFindTheKitOfTheEngineThatMadeThem()
    {
        ManualClock clock;
        QQmlEngine engine;
        // No store is passed, only the clock that clockOf has to find from the slot.
        const ScreenContexts contexts(engine, nullptr, &clock);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tallowen.Kit\n"
                          "Item { width: 200; height: 100; GlassPanelSlot { objectName: \"slot\"; width: 80; height: 40 } }",
                          QUrl(QStringLiteral("qrc:/slot.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickItem *slot = root->findChild<QQuickItem *>(QStringLiteral("slot"));
        QVERIFY(slot);
        QCOMPARE(KitContext::of(slot), &contexts.kit);
        // The cast gives both sides the same pointer type, which the comparison macro requires.
        QCOMPARE(&KitContext::clockOf(slot), static_cast<Clock *>(&clock));

        // On screen, the slot reports to its own kit's glass registry, and to no other.
        KitContext elsewhere;
        QQuickWindow window;
        window.resize(200, 100);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The slot may register or leave some time after the window or item changes, so both
        // counts are waited for.
        QTRY_COMPARE(contexts.kit.glassPanels().panels().size(), 1);
        QVERIFY(elsewhere.glassPanels().panels().isEmpty());
        root.reset();
        QTRY_VERIFY(contexts.kit.glassPanels().panels().isEmpty());

        // Outside any engine: no kit, and the kit's timers fall back to the system clock.
        QObject loose;
        QVERIFY(!KitContext::of(&loose));
        QCOMPARE(&KitContext::clockOf(&loose), &Clock::system());
    }

    void coverPicturesComeFromTheEnginesOwnCovers()
    {
        QQmlEngine first;
        QQmlEngine second;
        KitContext &firstKit = KitContext::of(first);
        // Called for its effect, not its result: the second engine now has a kit of its own, so
        // the null picture below is about covers and not about a missing kit.
        KitContext::of(second);
        // The returned key serves as the cover's address, and the picture is registered with the
        // first kit alone.
        const QString key = firstKit.localCovers().registerCover(QStringLiteral("mine"), pictureBytes(QSize(64, 64), Qt::green));

        const QImage shown = requestCover(first, key);
        QVERIFY(!shown.isNull());
        // The colours are compared exactly, with no tolerance, so the picture must come through
        // encoding, loading and any scaling unchanged at this point.
        QCOMPARE(QColor(shown.pixel(10, 10)), QColor(Qt::green));
        // The other engine's kit knows no such cover.
        QVERIFY(requestCover(second, key).isNull());
    }
};

QTEST_MAIN(KitContextTest)
#include "kit_context_test.moc"
