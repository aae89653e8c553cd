// Opening Liked songs with 10,000 liked songs at 1360 x 860 on the real scene graph (Xvfb, Mesa
// llvmpipe under scripts/bench), each song with a cover of its own served on loopback: the time
// from making the page to its first frame on screen and until the covers in view are drawn, and
// the process's resident memory with the store loaded before the page, once its covers show, and
// after scrolling the whole list a screen at a time. The first open is measured apart from the
// median of the later ones (each page made anew); the renderer's name says whether the figures
// come from a software rasterizer. Nothing here reaches the internet: the services point at a
// closed loopback port.

#include "app/store/library_state.h"
#include "bench_renderer.h"
#include "bench_stats.h"
#include "bench_tracks.h"
#include "support/fake_server.h"
#include "support/fakes/pictures/fake_pictures.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/shell/kit_feed.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_LibraryPlugin)

namespace {

constexpr int SongCount = 10000;
constexpr int Opens = 7;

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            found.append(child);
        collect(child, name, found);
    }
}

// Every row in the window's view shows its cover's picture.
bool coversInViewDrawn(QQuickWindow &window)
{
    QList<QQuickItem *> rows;
    collect(window.contentItem(), QStringLiteral("likedSongRow"), rows);
    const QRectF view(QPointF(), window.size());
    int drawn = 0;
    for (QQuickItem *row : std::as_const(rows)) {
        if (!row->mapRectToScene(QRectF(QPointF(), row->size())).intersects(view))
            continue;
        QList<QQuickItem *> covers;
        collect(row, QStringLiteral("rowCover"), covers);
        if (covers.isEmpty() || !covers.first()->property("pictureShown").toBool())
            return false;
        ++drawn;
    }
    return drawn > 0;
}

struct Open {
    double firstFrameMs = -1;
    double coversMs = -1;
};

// Makes the page in the window and waits for the frame that first shows it, then for the covers
// in view.
Open openPage(QQmlEngine &qml, QQuickWindow &window, std::unique_ptr<QQuickItem> &page)
{
    // Counted on the render thread, where the window swaps: a count that outlives this call, since a
    // swap reported after the disconnect still arrives.
    auto swapped = std::make_shared<std::atomic<int>>(0);
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                             [swapped] { ++*swapped; }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Tallowen/Library/LikedSongsPage.qml")));
    page.reset(qobject_cast<QQuickItem *>(component.create()));
    Open open;
    if (!page) {
        std::printf("the page failed to load: %s\n", qPrintable(component.errorString()));
        return open;
    }
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    window.update();
    if (QTest::qWaitFor([&] { return *swapped > 0; }, 30000))
        open.firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    if (QTest::qWaitFor([&] { return coversInViewDrawn(window); }, 20000))
        open.coversMs = double(timer.nsecsElapsed()) / 1e6;
    return open;
}

// Covers that could not come in time (a flung list asks for thousands) say so on every row; the
// figures are what this benchmark prints.
QtMessageHandler printMessage = nullptr;

void quietCoverFailures(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("QML Image:")))
        return;
    if (printMessage)
        printMessage(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    for (const char *service : {"LRCLIB", "AUDIUS", "SPOTIFY_API", "SPOTIFY_ACCOUNTS", "DEEZER", "MUSICBRAINZ", "LISTENBRAINZ",
                                "WIKIPEDIA", "ITUNES", "ITUNES_FEEDS", "APPLE_RSS", "SPOTIFY_CHARTS", "ACCOUNT", "EMAILJS", "BREACH"})
        qputenv(QByteArray("TALLOWEN_") + service + "_URL", "http://127.0.0.1:9");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    printMessage = qInstallMessageHandler(quietCoverFailures);

    // Each song's cover, a picture of its own.
    FakeServer pictures;
    FakePictures::serveOn(pictures);
    StoreFixture fixture;
    QList<Track> likes;
    likes.reserve(SongCount);
    for (int i = 0; i < SongCount; ++i) {
        Track track = BenchTracks::sample(i);
        track.artwork = pictures.url(QStringLiteral("/img/%1/150x150.png").arg(i)).toString();
        track.artworkLarge = pictures.url(QStringLiteral("/img/%1/640x640.png").arg(i)).toString();
        likes.append(track);
    }
    LibraryState::saveLikes(fixture.folder, likes);
    AppStore &store = fixture.startPastGates();
    if (store.likedCount() != SongCount) {
        std::printf("the store holds %d liked songs, not %d\n", store.likedCount(), SongCount);
        return 1;
    }

    QQmlEngine qml;
    // The kit on the system clock, as in the app: cover requests time out in real time.
    KitContext &kit = ScreenContexts(qml, &store).kit;
    KitFeed feed(kit);
    feed.setStore(&store);
    qml.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1360, 860);
    QString renderer;
    BenchRenderer::watch(window, renderer);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("the window was never shown\n");
        return 1;
    }
    QTest::qWait(200);

    const qint64 before = BenchStats::residentKiB();
    std::unique_ptr<QQuickItem> page;
    const Open first = openPage(qml, window, page);
    if (first.firstFrameMs < 0)
        return 1;
    QTest::qWait(300);
    const qint64 shown = BenchStats::residentKiB();

    // The whole list scrolled through, a screen at a time.
    auto *list = qobject_cast<QQuickItem *>(page->property("list").value<QObject *>());
    bool lastCoversShown = false;
    if (list) {
        const qreal end = list->property("contentHeight").toReal();
        for (qreal y = 0; y < end; y += 800) {
            list->setProperty("contentY", y);
            QTest::qWait(1);
        }
        lastCoversShown = QTest::qWaitFor([&] { return coversInViewDrawn(window); }, 20000);
        QTest::qWait(500);
    }
    const qint64 scrolled = BenchStats::residentKiB();
    const ImageLruCache &coverCache = kit.coverLoader().coverCache();
    const qsizetype cachedCovers = coverCache.size();
    const double cachedMiB = double(coverCache.bytes()) / (1024.0 * 1024.0);

    std::vector<double> laterFrames;
    std::vector<double> laterCovers;
    for (int run = 1; run < Opens; ++run) {
        page.reset();
        QTest::qWait(100);
        const Open open = openPage(qml, window, page);
        laterFrames.push_back(open.firstFrameMs);
        laterCovers.push_back(open.coversMs);
    }
    page.reset();

    const bool software = BenchRenderer::isSoftware(renderer);
    std::printf("Liked songs with %d songs, 1360 x 860\n", SongCount);
    std::printf("renderer: %s%s\n", qPrintable(renderer), software ? "  [software rasterizer: figures are CPU-bound]" : "");
    std::printf("  first open:  first frame %8.1f ms, covers in view %8.1f ms\n", first.firstFrameMs, first.coversMs);
    std::printf("  later opens: first frame %8.1f ms, covers in view %8.1f ms  (medians of %d, covers cached)\n",
                BenchStats::median(laterFrames), BenchStats::median(laterCovers), Opens - 1);
    std::printf("  resident before the page       %8.1f MiB\n", mib(before));
    std::printf("  resident with the page shown   %8.1f MiB  (%+.1f MiB)\n", mib(shown), mib(shown - before));
    std::printf("  resident after scrolling all   %8.1f MiB  (%+.1f MiB; the kit's cover cache holds %lld covers, %.1f MiB)\n",
                mib(scrolled), mib(scrolled - before), static_cast<long long>(cachedCovers), cachedMiB);
    if (!lastCoversShown)
        std::printf("  (the covers at the end of the list had not all come 20 s after the scroll: the covers of the rows"
                    " scrolled past were still being fetched)\n");
    return 0;
}
