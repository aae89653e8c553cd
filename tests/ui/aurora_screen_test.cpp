// The aurora background, glass panels and covers in a real window under Xvfb (the offscreen
// platform runs no shaders).

#include "support/fake_server.h"
#include "support/picture_bytes.h"
#include "support/stall_server.h"
#include "support/quick_items.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/aurora/aurora_still_layer.h"
#include "ui/kit/env/kit.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"
#include "ui/kit/motion/animation_clock.h"

#include <QBuffer>
#include <QCoroTask>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsNamed(child, name);
    return found;
}

FakeServer::Response picture(const QColor &colour)
{
    FakeServer::Response response;
    response.body = pictureBytes(QSize(300, 300), colour);
    response.contentType = "image/png";
    return response;
}

// A window showing a QML scene written for one test, on the test's kit (which outlives it).
class Scene
{
public:
    // A scene of tests/data/kit.
    Scene(KitContext &kit, const QString &name, const QSize &size = QSize(480, 320), const QVariantMap &properties = {})
    {
        kit.attach(*view.engine());
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setInitialProperties(properties);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/kit/") + name + QStringLiteral(".qml")));
        view.show();
    }
    bool ready() { return view.status() == QQuickView::Ready && QTest::qWaitForWindowExposed(&view); }
    QQuickItem *item(const QString &name) { return itemNamed(view.rootObject(), name); }
    QQuickItem *root() { return view.rootObject(); }
    // Lets a few frames pass.
    void frames(int count = 4)
    {
        for (int i = 0; i < count; ++i) {
            view.update();
            QTest::qWait(30);
        }
    }

    QQuickView view;
};

bool loadRealProgram(KitContext &kit)
{
    AuroraProgram &program = kit.auroraProgram();
    program.load();
    return QTest::qWaitFor([&program] { return program.isLoaded(); }, 5000);
}

int distinctColours(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); y += 6) {
        for (int x = area.left(); x < area.right(); x += 6)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}



// The program's inputs as the background hands them over; the program itself is made only while
// it draws.
QVector4D programInput(Scene &scene, int index)
{
    auto *background = scene.root()->property("background").value<QQuickItem *>();
    QObject *state = background ? background->findChild<QObject *>(QStringLiteral("backgroundState")) : nullptr;
    return state ? state->property("vectors").toList().value(index).value<QVector4D>() : QVector4D(-1, -1, -1, -1);
}

} // namespace

class AuroraScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void oneFrameOfTheRealProgram()
    {
        KitContext kit;
        QVERIFY(loadRealProgram(kit));
        Scene scene(kit, QStringLiteral("MovingBackground"));
        QVERIFY(scene.ready());
        QQuickItem *program = scene.item(QStringLiteral("auroraProgram"));
        QVERIFY(program && program->isVisible());
        // The plain drawing is not even made: it would hold a full-window picture of its own.
        QVERIFY(!scene.item(QStringLiteral("auroraStrands")));
        scene.frames();
        QCOMPARE(program->property("status").toInt(), 0); // ShaderEffect.Compiled
        const QImage frame = scene.view.grabWindow();
        // A colour field, not one flat colour: the program ran with its inputs.
        QVERIFY2(distinctColours(frame, frame.rect()) > 30, qPrintable(QString::number(distinctColours(frame, frame.rect()))));
        QVERIFY(scene.root()->property("running").toBool());
    }

    void forcedFailureGivesTheFallback()
    {
        KitContext kit;
        AuroraProgram &program = kit.auroraProgram();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Background program unavailable, using the plain drawing: ")));
        QCoro::waitFor(program.load(QStringLiteral("/nonexistent/aurora.frag.qsb")));
        QVERIFY(program.loadStarted());
        QVERIFY(!program.isLoaded());
        // No second try for the rest of the run.
        QCoro::waitFor(program.load());
        QVERIFY(!program.isLoaded());

        Scene scene(kit, QStringLiteral("BackgroundWithPanels"));
        QVERIFY(scene.ready());
        scene.frames();
        QVERIFY(scene.item(QStringLiteral("auroraStrands"))->isVisible());
        QVERIFY(!scene.item(QStringLiteral("auroraProgram")));
        QVERIFY(!scene.root()->property("background").value<QQuickItem *>()->property("running").toBool());
        QCOMPARE(kit.environment().animationClock()->listenerCount(), 0);
        // The panels blur their own backdrop, and none is handed to the background.
        QQuickItem *panel = scene.item(QStringLiteral("panel"));
        QVERIFY(itemNamed(panel, QStringLiteral("glassBackdrop"))->isVisible());
        QVERIFY(kit.glassPanels().panels().isEmpty());
        const QImage frame = scene.view.grabWindow();
        QVERIFY(distinctColours(frame, QRect(0, 200, 480, 120)) > 10);
    }

    void glassPanelsReportThemselves()
    {
        KitContext kit;
        QVERIFY(loadRealProgram(kit));
        Scene scene(kit, QStringLiteral("BackgroundWithPanels"));
        QVERIFY(scene.ready());
        GlassPanelRegistry &registry = kit.glassPanels();
        QTRY_COMPARE(registry.panels().size(), 6);
        QTRY_COMPARE(programInput(scene, 18).z(), 4.0f);
        // In the background's coordinates, in the order they came.
        const QList<GlassRect> panels = registry.panels();
        QCOMPARE(panels.first().rect, QRectF(20, 20, 120, 80));
        QCOMPARE(panels.first().radius, 20.0);
        QCOMPARE(panels[1].rect, QRectF(152, 20, 120, 80));
        QQuickItem *panel = scene.item(QStringLiteral("panel"));
        // The card's own blur is not even made: it would build its shader.
        QVERIFY(!itemNamed(panel, QStringLiteral("glassBackdrop")));

        // Nothing moves: no bump.
        scene.frames();
        const int settled = registry.revision();
        scene.frames();
        QCOMPARE(registry.revision(), settled);

        // A panel leaving the screen leaves the registry after a frame.
        scene.root()->setProperty("lastShown", false);
        QTRY_COMPARE(registry.panels().size(), 5);
        QTRY_COMPARE(registry.revision(), settled + 1);
        scene.frames();
        QCOMPARE(registry.revision(), settled + 1);
        scene.root()->setProperty("panels", 0);
        QTRY_COMPARE(registry.panels().size(), 0);
        QTRY_COMPARE(programInput(scene, 18).z(), 0.0f);
    }

    void stillPicturesAreCached()
    {
        KitContext kit;
        QVERIFY(loadRealProgram(kit));
        AuroraStillLayer::cache().clear();
        Scene scene(kit, QStringLiteral("StillBackground"), QSize(300, 200));
        QVERIFY(scene.ready());
        QQuickItem *still = scene.item(QStringLiteral("auroraStill"));
        QTRY_VERIFY(still->property("ready").toBool());
        // At rest the picture alone shows: the live program and its buffers are gone.
        QTRY_VERIFY(!scene.item(QStringLiteral("auroraProgram")));
        QCOMPARE(AuroraStillLayer::cache().size(), 1);
        const QImage frame = scene.view.grabWindow();
        QVERIFY(distinctColours(frame, frame.rect()) > 10);

        // A new size is a new picture; the earlier size comes back from the cache.
        scene.view.resize(320, 200);
        QTRY_COMPARE(AuroraStillLayer::cache().size(), 2);
        QTRY_VERIFY(still->property("ready").toBool());
        scene.view.resize(300, 200);
        QTRY_VERIFY(still->property("ready").toBool());
        scene.frames();
        QCOMPARE(AuroraStillLayer::cache().size(), 2);
    }

    void coversShowTheirPictures()
    {
        FakeServer server;
        server.route("GET", QStringLiteral("/red.png"), picture(QColor(0xFF, 0, 0)));
        server.route("GET", QStringLiteral("/blue.png"), picture(QColor(0, 0, 0xFF)));
        StallServer stall(StallServer::Mode::NeverAnswer);
        const QString red = server.url(QStringLiteral("/red.png")).toString();
        const QString blue = server.url(QStringLiteral("/blue.png")).toString();

        KitContext kit;
        Scene scene(kit, QStringLiteral("Covers"), QSize(480, 320), {{QStringLiteral("art"), red}});
        QVERIFY(scene.ready());
        QQuickItem *withArt = scene.item(QStringLiteral("withArt"));
        QTRY_VERIFY(withArt->property("pictureShown").toBool());
        scene.frames(2);
        QImage frame = scene.view.grabWindow();
        QCOMPARE(QColor(frame.pixel(50, 50)), QColor(0xFF, 0, 0));
        // Rounded corners: the corner pixel is not the picture.
        QVERIFY(QColor(frame.pixel(0, 0)) != QColor(0xFF, 0, 0));

        // No large art: the placeholder in the item's own colour, with no fallback to the small art.
        QQuickItem *large = scene.item(QStringLiteral("large"));
        QVERIFY(!large->property("pictureShown").toBool());
        const QColor own = Kit().placeholderColorFor(QStringLiteral("song-2"));
        QCOMPARE(QColor(frame.pixel(110, 5)), own);

        // An address changed before its picture came shows only the new one.
        QQuickItem *thumbnail = scene.item(QStringLiteral("thumbnail"));
        scene.root()->setProperty("thumbnailUrl", stall.url(QStringLiteral("/never.png")).toString());
        QTRY_COMPARE(stall.connectionCount(), 1);
        scene.frames(2);
        QVERIFY(!thumbnail->property("pictureShown").toBool());
        QCOMPARE(QColor(scene.view.grabWindow().pixel(250, 50)), QColor(0x10, 0x20, 0x30));
        scene.root()->setProperty("thumbnailUrl", blue);
        QTRY_VERIFY(thumbnail->property("pictureShown").toBool());
        scene.frames(2);
        QCOMPARE(QColor(scene.view.grabWindow().pixel(250, 50)), QColor(0, 0, 0xFF));
        QCOMPARE(server.requestCount(QStringLiteral("/red.png")), 1);
    }
};

QTEST_MAIN(AuroraScreenTest)
#include "aurora_screen_test.moc"
