// Frame time of a full-window aurora background with six glass panels on the real scene graph
// (Xvfb, Mesa llvmpipe under scripts/bench): the full mode (moving program, frosted panels
// drawn by the background) beside the lite mode (still picture, plain panels). Each frame is
// forced; the median frame time of five runs of 120 frames is printed.

#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/aurora/background_time.h"
#include "ui/kit/env/kit_context.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

const char *SceneQml =
    "import QtQuick\n"
    "import Tallowen.Kit\n"
    "Item {\n"
    "    property bool lite: false\n"
    "    AmbientBackground {\n"
    "        anchors.fill: parent\n"
    "        primary: true\n"
    "        animate: !lite\n"
    "        intensity: lite ? 0.45 : 1.0\n"
    "        theme: Themes.themeById(\"daybreak\")\n"
    "    }\n"
    "    Grid {\n"
    "        anchors.centerIn: parent\n"
    "        columns: 3\n"
    "        spacing: 40\n"
    "        Repeater {\n"
    "            model: 6\n"
    "            GlassPanel { width: 420; height: 260; cornerRadius: 24; frosted: !lite; fillOpacity: 0.55 }\n"
    "        }\n"
    "    }\n"
    "}\n";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds a frame over `frames` forced frames; the moving mode steps the time each frame.
double measure(QQuickView &view, BackgroundTime &time, bool moving, int frames)
{
    int swapped = 0;
    QElapsedTimer timer;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (swapped == 0)
            timer.start();
        ++swapped;
        if (moving)
            time.advance(1.0 / 60);
        view.update();
    }, Qt::QueuedConnection);
    view.update();
    if (!QTest::qWaitFor([&] { return swapped > frames; }, 60'000))
        std::printf("  (only %d frames came)\n", swapped);
    QObject::disconnect(connection);
    return swapped > 1 ? double(timer.elapsed()) / (swapped - 1) : 0.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);

    // The scene's kit, outliving its view.
    KitContext kit;
    AuroraProgram &program = kit.auroraProgram();
    program.load();
    if (!QTest::qWaitFor([&program] { return program.isLoaded(); }, 5000)) {
        std::printf("aurora program unavailable; nothing to measure\n");
        return 0;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AuroraBench.qml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(SceneQml);
    file.close();

    QQuickView view;
    kit.attach(*view.engine());
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1920, 1080);
    view.setSource(QUrl::fromLocalFile(path));
    if (view.status() != QQuickView::Ready) {
        std::printf("scene failed to load\n");
        return 1;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::printf("the window was never shown\n");
        return 1;
    }

    constexpr int runs = 5;
    constexpr int frames = 120;
    std::printf("aurora, 1920 x 1080, six glass panels, %d runs of %d frames (median ms a frame)\n", runs, frames);
    for (const bool lite : {false, true}) {
        view.rootObject()->setProperty("lite", lite);
        QTest::qWait(300); // the still picture is made once
        std::vector<double> times;
        for (int run = 0; run < runs; ++run)
            times.push_back(measure(view, kit.primaryBackgroundTime(), !lite, frames));
        std::printf("  %-5s %7.2f ms  (%5.1f frames a second)\n", lite ? "lite" : "full", median(times), 1000.0 / median(times));
    }
    return 0;
}
