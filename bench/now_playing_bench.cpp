// Frame time of the open now-playing overlay at 1360 x 860 on the real scene graph (Xvfb, Mesa
// llvmpipe under scripts/bench): the full mode (drifting backdrop, turning record, moving
// equaliser, song effects live on screen) beside the lite mode (gradient backdrop, still record,
// no effects). Each frame is forced; the median of five runs of 90 frames is printed, with the
// renderer's name so software figures are known for what they are.

#include "core/time/system_clock.h"
#include "player/player.h"
#include "bench_renderer.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_environment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double measure(QQuickWindow &window, int frames)
{
    int swapped = 0;
    QElapsedTimer timer;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (swapped == 0)
            timer.start();
        ++swapped;
        window.update();
    }, Qt::QueuedConnection);
    window.update();
    if (!QTest::qWaitFor([&] { return swapped > frames; }, 60'000))
        std::printf("  (only %d frames came)\n", swapped);
    QObject::disconnect(connection);
    return swapped > 1 ? double(timer.elapsed()) / (swapped - 1) : 0.0;
}

Track song(int i)
{
    Track track;
    track.id = QStringLiteral("bench-%1").arg(i);
    track.title = QStringLiteral("Benchmark song %1").arg(i);
    track.artist = QStringLiteral("Bench Artist");
    track.artistId = QStringLiteral("a1");
    track.duration = 600;
    track.plays = 123456;
    track.genre = QStringLiteral("Electronic");
    return track;
}

QObject *effectsSchedule(QQuickItem *root)
{
    const QList<QQuickItem *> all = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : all) {
        if (item->objectName() == QLatin1String("songEffectsLayer"))
            return item->property("schedule").value<QObject *>();
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    // Nothing here reaches the internet: the store's services point at a closed loopback port.
    for (const char *service : {"LRCLIB", "AUDIUS", "SPOTIFY_API", "SPOTIFY_ACCOUNTS", "DEEZER", "MUSICBRAINZ", "LISTENBRAINZ",
                                "WIKIPEDIA", "ITUNES", "ITUNES_FEEDS", "APPLE_RSS", "SPOTIFY_CHARTS", "ACCOUNT", "EMAILJS", "BREACH"})
        qputenv(QByteArray("TALLOWEN_") + service + "_URL", "http://127.0.0.1:9");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);

    StoreFixture fixture;
    fixture.startPastGates();
    SystemClock clock;
    auto engine = std::make_unique<FakeAudioEngine>(clock);
    engine->setDefaultDuration(600000);
    Player player(clock, std::move(engine), std::make_unique<FakeSongFiles>(), 0.8, std::nullopt);
    player.setAutoplay(false);
    QList<Track> queue;
    for (int i = 0; i < 30; ++i)
        queue.append(song(i));

    QQmlEngine qml;
    KitContext &kit = ScreenContexts(qml, &fixture.store()).kit;
    qml.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1360, 860);
    QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Tallowen/NowPlaying/NowPlayingOverlay.qml")));
    std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("player"), QVariant::fromValue<QObject *>(&player)}})));
    if (!overlay) {
        std::printf("the overlay failed to load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    overlay->setParentItem(window.contentItem());
    overlay->setSize(QSizeF(1360, 860));

    QString renderer;
    BenchRenderer::watch(window, renderer);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("the window was never shown\n");
        return 1;
    }

    player.play(queue.first(), queue, 0);
    fixture.player->setCurrentTrack(queue.first());
    if (!QTest::qWaitFor([&] { return player.state() == PlayState::Playing; }, 5000))
        qWarning("the song did not start");
    fixture.store().openNowPlaying();
    if (!QTest::qWaitFor([&] { return overlay->property("fullyOpen").toBool(); }, 5000)) {
        std::printf("the overlay never opened\n");
        return 1;
    }

    const bool software = BenchRenderer::isSoftware(renderer);
    constexpr int runs = 5;
    constexpr int frames = 90;
    std::printf("now-playing overlay, 1360 x 860, %d runs of %d frames (median ms a frame)\n", runs, frames);
    std::printf("renderer: %s%s\n", qPrintable(renderer), software ? "  [software rasterizer: figures are CPU-bound]" : "");
    for (const bool lite : {false, true}) {
        kit.environment().setQuality(lite ? KitEnvironment::Quality::Lite : KitEnvironment::Quality::Full);
        QTest::qWait(300);
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            if (!lite) {
                // Measured while the song effects are on screen.
                QObject *schedule = effectsSchedule(overlay.get());
                if (!QTest::qWaitFor([schedule] { return schedule && !schedule->property("effects").toList().isEmpty(); }, 15000))
                    qWarning("the song effects did not come");
            }
            times.push_back(measure(window, frames));
        }
        std::printf("  %-5s %7.2f ms  (%5.1f frames a second)\n", lite ? "lite" : "full", median(times), 1000.0 / median(times));
    }
    return 0;
}
