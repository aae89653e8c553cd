// Explore, the start page. From process start to the first Explore tiles drawn: the real program
// on a profile past the gates, the catalogue and the fresh drops served by the local fakes (the
// host reports its frames, the page the moment its first songs are in; the first frame after that
// draws them). Then the page itself in this process, a "For you" feed of 300 songs with covers from
// the fake catalogue: build to first frame, and the frame time while the list scrolls from top to
// bottom at 30 px a frame, sections made as they come into view, in the full and the lite mode.
// Under Xvfb the scene graph draws with Mesa's software rasterizer; the figures say so.

#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/charts/fake_apple_feeds.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_environment.h"

#include "bench_renderer.h"
#include "bench_stats.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Times the start page from outside, by launching the host program and watching its standard
// output for markers, and from inside, by building the page in a window here and stepping its list
// once per swapped frame. main runs the outside part first, then sets up store, engine and window
// and hands them to scrollThrough for two quality modes. The fakes live in main and serve both
// parts, so this thread's event loop has to turn for either to progress. A failed start yields -1
// and is dropped; a page that fails to build leaves its figures at zero.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)

namespace {

constexpr int SongCount = 300;
constexpr double ScrollStep = 30;
constexpr int StartRuns = 5;

// Each name fills the gap in TALLOWEN_%1_URL, so DEEZER becomes TALLOWEN_DEEZER_URL. They are
// pointed at a loopback port, which keeps outside servers from influencing the start time.
const QStringList OfflineServices{"ACCOUNT", "BREACH", "DEEZER", "EMAILJS", "ITUNES", "LISTENBRAINZ", "LRCLIB",
                                  "MUSICBRAINZ", "SPOTIFY_ACCOUNTS", "SPOTIFY_API", "SPOTIFY_CHARTS", "SPOTIFY_SDK",
                                  "WIKIPEDIA"};

// Nearest rank without interpolation, on a copy, so the caller's frames keep their order. With 300
// values and p = 0.95 the index is 0.95 * 299 + 0.5 = 284.55, cut to 284.
double percentile(std::vector<double> values, double p)
{
    // size() is unsigned, so size() - 1 on an empty vector would wrap to a huge index.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// A home of its own for one start, seeded past the gates by the app's own seed tool.
QProcessEnvironment profileEnvironment(const QString &home, const FakeAudius &audius, const FakeAppleFeeds &apple)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The XDG variables are set along with HOME because inherited ones would take precedence over
    // it and lead the child to the user's own folders.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("TALLOWEN_KEYRING"), QStringLiteral("off"));
    environment.remove(QStringLiteral("APPDATA"));
    for (const QString &service : OfflineServices)
        environment.insert(QStringLiteral("TALLOWEN_%1_URL").arg(service), QStringLiteral("http://127.0.0.1:9"));
    // The child process learns where the fakes listen through these variables. insert replaces an
    // existing value, so coming after the loop they win over an offline address under the same
    // name.
    environment.insert(FakeAudius::environmentVariable(), audius.baseUrl().toString());
    environment.insert(FakeAppleFeeds::rssVariable(), apple.baseUrl().toString());
    environment.insert(FakeAppleFeeds::itunesVariable(), apple.baseUrl().toString());
    for (const char *folder : {"/.config", "/.local/share", "/.cache", "/tmp"})
        QDir().mkpath(home + folder);
    return environment;
}

// Process start to the first frame drawn after the page had its first songs; -1 when it never came.
double startToTiles(const FakeAudius &audius, const FakeAppleFeeds &apple)
{
    // Declared before the two processes, so it is destroyed after them: the profile folder goes
    // once the child using it has been waited for, and the next run starts from an empty one.
    QTemporaryDir home;
    const QProcessEnvironment environment = profileEnvironment(home.path(), audius, apple);
    const QString program = QStringLiteral(TALLOWEN_HOST_PROGRAM);
    QProcess seed;
    seed.setProcessEnvironment(environment);
    seed.start(QFileInfo(program).absoluteDir().filePath(QStringLiteral("../bin/tallowen-seed")), {QStringLiteral("past-gates")});
    // This wait blocks without turning the event loop, so the fakes cannot answer anything while
    // the seed tool runs.
    if (!seed.waitForFinished(30000) || seed.exitCode() != 0) {
        std::printf("seeding the profile failed: %s\n", seed.readAllStandardError().constData());
        return -1;
    }

    QProcess host;
    QProcessEnvironment hostEnvironment = environment;
    // Set on a copy for the host alone; the loop below depends on the markers this makes it print.
    hostEnvironment.insert(QStringLiteral("TALLOWEN_REPORT_EVENTS"), QStringLiteral("1"));
    host.setProcessEnvironment(hostEnvironment);
    QElapsedTimer clock;
    // Started after seeding and just before the launch, so process creation counts and profile
    // setup does not.
    clock.start();
    host.start(program, {QStringLiteral("--windowed")});
    QByteArray output;
    double drawn = -1;
    // The fakes answer on this thread's event loop while the program starts.
    while (clock.elapsed() < 30000 && host.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        host.waitForReadyRead(1);
        // Output is gathered because a marker may arrive split over two reads; the search runs
        // over the whole text each time.
        output += host.readAllStandardOutput();
        const qsizetype tiles = output.indexOf("explore-tiles\n");
        // The frame is looked for from the marker onwards: "frame\nexplore-tiles\n" is not enough,
        // a further "frame\n" has to follow.
        if (tiles >= 0 && output.indexOf("frame\n", tiles) >= 0) {
            drawn = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    // The time is already taken, so a slow exit does not count. A host that ignores the polite
    // request for 5 s is killed.
    host.terminate();
    if (!host.waitForFinished(5000))
        host.kill();
    host.waitForFinished();
    return drawn;
}

struct Figures {
    double firstFrameMs = 0;
    std::vector<double> frameMs;
};

Figures scrollThrough(QQmlEngine &engine, QQuickWindow &window)
{
    Figures figures;
    int swapped = 0;
    const auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; });
    QElapsedTimer sinceBuild;
    sinceBuild.start();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Browse/ExplorePage.qml")));
    // The unique_ptr owns the page; setParentItem below only places it in the scene and does not
    // pass on ownership.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::printf("the page failed to build: %s\n", qPrintable(component.errorString()));
        return figures;
    }
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    auto *list = page->property("list").value<QQuickItem *>();
    // The first frame that shows the feed's spotlight.
    if (!QTest::qWaitFor([&] { return swapped > 0 && list->property("contentHeight").toDouble() > 2000; }, 30'000))
        return figures;
    figures.firstFrameMs = double(sinceBuild.nsecsElapsed()) / 1e6;
    // A pause for work still running after the first frame, so less of it lands in the scroll
    // figures.
    QTest::qWait(300);

    QElapsedTimer frameTimer;
    bool atEnd = false;
    int frames = 0;
    // Context object for the steps. Deleting it also discards queued calls, so resetting it before
    // the page keeps a late step from touching a deleted list.
    auto stepper = std::make_unique<QObject>();
    QObject::connect(&window, &QQuickWindow::frameSwapped, stepper.get(), [&] {
        // Frames can still be swapped after the end is reached; they are not part of the scroll.
        if (atEnd)
            return;
        // The first swap has no predecessor to measure from, so it only starts the timer.
        if (frames > 0)
            figures.frameMs.push_back(double(frameTimer.nsecsElapsed()) / 1e6);
        frameTimer.start();
        ++frames;
        const double height = list->property("contentHeight").toDouble();
        // A ListView may move its origin as it revises estimated section heights, so the position
        // is taken relative to it. With originY -200, contentHeight 5000 and a view 860 high, the
        // scroll ends at y >= 3940.
        const double originY = list->property("originY").toDouble();
        const double y = list->property("contentY").toDouble() + ScrollStep;
        if (y - originY >= height - list->height()) {
            atEnd = true;
            return;
        }
        // Moving the list dirties the scene, which brings the next frame and with it the next
        // step.
        list->setProperty("contentY", y);
    }, Qt::QueuedConnection);
    // Requests the first frame of that chain; an unchanged scene might otherwise swap none.
    window.update();
    if (!QTest::qWaitFor([&] { return atEnd; }, 300'000))
        std::printf("the page never reached its end; the figures cover what scrolled by\n");
    stepper.reset();
    QObject::disconnect(counting);
    page.reset();
    QTest::qWait(50);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // No waiting for the display's refresh, which would round frame times up to its interval. Set
    // before the window exists, since a window takes the default format when it is created.
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    FakeAudius audius;
    audius.setTrendingLength(100);
    FakeAppleFeeds apple;

    std::vector<double> starts;
    for (int run = 0; run < StartRuns; ++run) {
        const double ms = startToTiles(audius, apple);
        if (ms >= 0)
            starts.push_back(ms);
    }
    std::printf("explore: process start to the first tiles drawn, median of %zu runs: %.1f ms (min %.1f, max %.1f)\n",
                starts.size(), BenchStats::median(starts), starts.empty() ? 0.0 : *std::min_element(starts.begin(), starts.end()),
                starts.empty() ? 0.0 : *std::max_element(starts.begin(), starts.end()));

    StoreFixture fixture;
    AppStore &store = fixture.startPastGates();
    QList<Track> tracks;
    for (int i = 0; i < SongCount; ++i) {
        Track track;
        track.id = QStringLiteral("feed%1").arg(i);
        track.title = QStringLiteral("Song number %1 of the feed").arg(i + 1);
        track.artist = i % 3 ? QStringLiteral("Lumen Tide") : QStringLiteral("Aarav Mehta, Marrow & Moss");
        track.artistId = QStringLiteral("artist%1").arg(i % 7);
        track.duration = 150 + i % 120;
        track.plays = 1000 * (i % 50);
        // The song's id is in the address, so no two songs share a cover.
        track.artwork = audius.server().url(QStringLiteral("/img/%1/480x480.png").arg(track.id)).toString();
        tracks << track;
    }
    fixture.engine->genrePages.insert(QStringLiteral("@0"), tracks);

    QQmlEngine engine;
    KitEnvironment &environment = ScreenContexts(engine, &store).kit.environment();
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1360, 860);
    QString renderer;
    BenchRenderer::watch(window, renderer);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("the window was never shown\n");
        return 1;
    }
    QTest::qWait(100);
    const bool software = BenchRenderer::isSoftware(renderer);
    std::printf("explore page: a feed of %d songs, 1360 x 860, renderer: %s%s\n", SongCount, qPrintable(renderer.isEmpty() ? QStringLiteral("unknown") : renderer),
                software ? "  (SOFTWARE RASTERIZER: frame times are the CPU's, not a GPU's)" : "");
    // Both modes use the same engine and window, so the lite page is built after the full one has
    // already loaded the QML types.
    for (const auto quality : {KitEnvironment::Quality::Full, KitEnvironment::Quality::Lite}) {
        environment.setQuality(quality);
        const Figures figures = scrollThrough(engine, window);
        const long slow = std::count_if(figures.frameMs.begin(), figures.frameMs.end(), [](double ms) { return ms > 1000.0 / 60; });
        std::printf("%-6s build to first frame %7.1f ms; scroll: %zu frames, median %.2f ms, 95th %.2f ms, max %.2f ms, %ld over 16.7 ms\n",
                    quality == KitEnvironment::Quality::Full ? "full" : "lite", figures.firstFrameMs, figures.frameMs.size(),
                    BenchStats::median(figures.frameMs), percentile(figures.frameMs, 0.95),
                    figures.frameMs.empty() ? 0.0 : *std::max_element(figures.frameMs.begin(), figures.frameMs.end()), slow);
    }
    // Scroll trouble is only printed; the exit code fails here when not one start was timed.
    return starts.empty() ? 1 : 0;
}
