#include "platform/frames/renderer_probe.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// What draws the window, read from its scene graph: Mesa's rasterizers and Qt Quick's software
// backend are told apart from the drivers of real graphics hardware, whose names may mention
// LLVM too.
class RendererProbeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void softwareRasterizersAreKnownByName_data()
    {
        QTest::addColumn<int>("api");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        const int gl = QSGRendererInterface::OpenGL;
        QTest::newRow("llvmpipe") << gl << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << gl << "softpipe" << true;
        QTest::newRow("classic swrast") << gl << "Software Rasterizer" << true;
        QTest::newRow("Qt Quick's software backend") << int(QSGRendererInterface::Software) << "" << true;
        QTest::newRow("Intel") << gl << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("AMD through LLVM") << gl << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)" << false;
        QTest::newRow("NVIDIA") << gl << "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2" << false;
        QTest::newRow("Vulkan, name unknown") << int(QSGRendererInterface::Vulkan) << "" << false;
    }

    void softwareRasterizersAreKnownByName()
    {
        QFETCH(int, api);
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(RendererProbe::isSoftwareRasterizer(QSGRendererInterface::GraphicsApi(api), renderer), software);
    }

    // On a real window the answer comes with the first frame, once, on the UI thread.
    void aShownWindowReportsItsRenderer()
    {
        QQuickWindow window;
        window.resize(200, 120);
        RendererProbe probe(&window);
        QSignalSpy found(&probe, &RendererProbe::found);
        QVERIFY(!probe.known());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(found.count(), 1);
        QVERIFY(probe.known());
        QVERIFY(probe.graphicsApi() != QSGRendererInterface::Unknown);
        if (probe.graphicsApi() == QSGRendererInterface::OpenGL)
            QVERIFY(!probe.rendererName().isEmpty());
        QCOMPARE(probe.softwareRasterizer(), RendererProbe::isSoftwareRasterizer(probe.graphicsApi(), probe.rendererName()));
        // The test display has no graphics hardware: Mesa draws it on the processor.
        if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb") && probe.graphicsApi() == QSGRendererInterface::OpenGL)
            QVERIFY2(probe.softwareRasterizer(), qPrintable(probe.rendererName()));
        window.requestUpdate();
        QTest::qWait(100);
        QCOMPARE(found.count(), 1);
    }
};

QTEST_MAIN(RendererProbeTest)
#include "renderer_probe_test.moc"
