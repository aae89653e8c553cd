// A feed page of 300 songs in the mixed layouts (spotlight, mosaics, shelves, quick picks, deck,
// cascade, duo, tiles, rank shelves) on the real scene graph, covers served by the local fake
// Audius: the time from building the page to its first frame, until the covers in view are drawn,
// and the frame time while the page scrolls from top to bottom at 30 px a frame. The page is
// measured as Explore builds it (sections made as they scroll into view) and with every section
// built at once, in the full and the lite mode. Under Xvfb the scene graph draws with Mesa's
// software rasterizer; the figures say so when it does.

#include "support/fakes/audius/fake_audius.h"
#include "support/screen_contexts.h"
#include "support/store_fixture.h"
#include "ui/browse/feed_list.h"
#include "ui/kit/env/kit_environment.h"

#include "bench_renderer.h"
#include "bench_stats.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Builds a synthetic feed page from QML text held in this file and times its build, its covers and
// a full scroll. main goes through two ways of building, two quality modes and three runs, twelve
// pages in all, on one engine, one window and one FeedList. measurePage creates a page, takes its
// figures and deletes it before the next is made, because its tile and cover checks walk the whole
// window. report then condenses the three runs of a combination into two printed lines.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)

namespace {

// planOf gives the first song to the spotlight and cuts the rest by a cycle of ten sections
// holding 67 songs. For 300 songs that is four full cycles (268), then mosaic, records, quick and
// deck (29), and a cascade with the last 2: 46 sections. Spotlight, mosaic and duo sections are
// handed only a start, and at this count none of them is cut short.
constexpr int SongCount = 300;
constexpr double ScrollStep = 30;

// Both views exist in either mode, but the one not in use gets an empty model and builds no
// sections; flick names the one in use, for the scroll code. Section is a Loader that picks its
// component by kind. The loaded item has the Loader as its parent and reads parent.section;
// layouts nested in a TitledSection go through s.section, as their own parent is not the Loader.
// The eager page's extra 152 px equals the list's margins, 32 above and 120 below, so both scroll
// over comparable lengths.
const char *PageQml = R"(
import QtQuick
import Tallowen.Core
import Tallowen.Kit
import Tallowen.Browse

Item {
    id: root
    property FeedList items: null
    property bool eager: false
    readonly property var plan: planOf(items ? items.count : 0)
    readonly property Flickable flick: eager ? eagerPage : lazyPage

    // The sections a feed of `count` songs is cut into, the spotlight first.
    function planOf(count) {
        const cycle = [["mosaic", 5], ["records", 8], ["quick", 9], ["deck", 7], ["cascade", 5], ["duo", 2],
                       ["circles", 8], ["mosaicFlip", 5], ["tiles", 8], ["rankShelf", 10]]
        let sections = count > 0 ? [{ kind: "spotlight", start: 0, end: 1 }] : []
        let at = 1
        for (let j = 0; at < count; ++j) {
            const [kind, size] = cycle[j % cycle.length]
            const end = Math.min(count, at + size)
            sections.push({ kind: kind, start: at, end: end })
            at = end
        }
        return sections
    }

    component Section: Loader {
        required property var modelData
        readonly property var section: modelData
        width: root.width - 64
        x: 32
        sourceComponent: ({ spotlight: spotlight, mosaic: mosaic, mosaicFlip: mosaicFlip, records: records,
                            quick: quick, deck: deck, cascade: cascade, duo: duo, circles: circles,
                            tiles: tiles, rankShelf: rankShelf })[modelData.kind]
    }

    Component { id: spotlight; SpotlightCard { width: parent.width; items: root.items; track: root.items.at(parent.section.start); labelText: "POPULAR NOW" } }
    Component { id: mosaic; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Picked for you"; MosaicLayout { items: root.items; start: s.section.start } } }
    Component { id: mosaicFlip; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Turn it up"; MosaicLayout { items: root.items; start: s.section.start; flip: true } } }
    Component { id: records; RecordShelf { width: parent.width; title: "Spin these next"; items: root.items; start: parent.section.start; end: parent.section.end } }
    Component { id: quick; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Quick picks"; QuickPicksGrid { items: root.items; start: s.section.start; end: s.section.end } } }
    Component { id: deck; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Pick a card"; CardDeck { items: root.items; start: s.section.start; end: s.section.end } } }
    Component { id: cascade; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Deep cuts"; CascadeRow { items: root.items; start: s.section.start; end: s.section.end } } }
    Component { id: duo; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Big moods"; DuoRow { items: root.items; start: s.section.start } } }
    Component { id: circles; CircleShelf { width: parent.width; title: "On rotation"; items: root.items; start: parent.section.start; end: parent.section.end } }
    Component { id: tiles; TitledSection { id: s; readonly property var section: parent.section; width: parent.width; title: "Colours of sound"; TileGrid { items: root.items; start: s.section.start; end: s.section.end } } }
    Component { id: rankShelf; RankShelf { width: parent.width; title: "Climbing the chart"; items: root.items; start: parent.section.start; end: parent.section.end } }

    // As Explore shows a feed: sections made as they come into view.
    ListView {
        id: lazyPage
        anchors.fill: parent
        visible: !root.eager
        model: root.eager ? [] : root.plan
        spacing: 34
        topMargin: 32
        bottomMargin: 120
        cacheBuffer: 600
        delegate: Section {}
    }

    // Every section at once.
    Flickable {
        id: eagerPage
        anchors.fill: parent
        visible: root.eager
        contentHeight: column.height + 152
        Column {
            id: column
            y: 32
            width: root.width
            spacing: 34
            Repeater {
                model: root.eager ? root.plan : []
                delegate: Section {}
            }
        }
    }
}
)";

struct Figures {
    double firstFrameMs = 0;
    // Stays -1 when the covers did not all appear in time, so that report can leave the run out of
    // the median instead of counting a zero.
    double coversMs = -1;
    // Counted before the scroll, so it shows how much the first view cost to build.
    int tilesBuilt = 0;
    std::vector<double> frameMs;
};

// Depth first through the visual children, which reaches items made by delegates and Loaders
// whatever their QObject parent is. The root itself is not tested, and matches are appended to
// what found already holds.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found << child;
        // Goes on below a match too, so items of the same name nested in one another are all
        // found.
        collect(child, name, found);
    }
}

// Polled until true, with a fresh walk of the tree each time, since sections and covers may appear
// between polls. With no cover in view it is true at once.
bool coversInViewDrawn(QQuickWindow &window)
{
    QList<QQuickItem *> covers;
    collect(window.contentItem(), QStringLiteral("tileCover"), covers);
    const QRectF view(QPointF(), window.size());
    for (QQuickItem *cover : covers) {
        // isVisible also reflects hidden ancestors, so a cover inside the hidden view does not
        // hold up the result.
        if (!cover->isVisible())
            continue;
        // Scene coordinates start at the window's top left corner, so the box compares directly
        // with the view. In a window 860 high, a 200 px cover at y 800 counts and one at y 900
        // does not.
        const QRectF box = cover->mapRectToScene(QRectF(QPointF(), cover->size()));
        // A missing pictureShown property reads as false, so renaming it in the QML would make
        // this wait run to its timeout.
        if (box.intersects(view) && !cover->property("pictureShown").toBool())
            return false;
    }
    return true;
}

// Counts items outside the view as well, which is what sets the page built at once apart from the
// one built as it scrolls.
int countNamed(QQuickWindow &window, const QString &name)
{
    QList<QQuickItem *> found;
    collect(window.contentItem(), name, found);
    return int(found.size());
}

// The order matters: first frame, covers, tile count, then the scroll, which makes further
// sections and would change the count.
Figures measurePage(QQmlEngine &engine, QQuickWindow &window, FeedList &list, bool eager)
{
    Figures figures;
    int swapped = 0;
    const auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; });

    QElapsedTimer sinceBuild;
    // Started before the component is given its text, so compiling the QML is part of the
    // first-frame time.
    sinceBuild.start();
    QQmlComponent component(&engine);
    component.setData(PageQml, QUrl(QStringLiteral("qrc:/feed-page-bench/Page.qml")));
    // Initial properties are in place before the bindings are first evaluated, so an eager page
    // never starts out filling the lazy list. The page gets a pointer to the list, which stays
    // main's and has to outlive it.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("items"), QVariant::fromValue(&list)}, {QStringLiteral("eager"), eager}})));
    if (!page) {
        std::printf("the page failed to build: %s\n", qPrintable(component.errorString()));
        return figures;
    }
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    // Taken once the page is in the scene, so a swap counted earlier cannot pass for its first
    // frame.
    const int before = swapped;
    if (!QTest::qWaitFor([&] { return swapped > before; }, 30'000))
        return figures;
    figures.firstFrameMs = double(sinceBuild.nsecsElapsed()) / 1e6;
    // Measured from the same start as the first frame, so it includes that time. A timeout leaves
    // -1 and the scroll is still measured.
    if (QTest::qWaitFor([&] { return coversInViewDrawn(window); }, 20'000))
        figures.coversMs = double(sinceBuild.nsecsElapsed()) / 1e6;
    figures.tilesBuilt = countNamed(window, QStringLiteral("feedTile")) + countNamed(window, QStringLiteral("spotlightCard"));

    // Scroll from top to bottom, one step a frame, timing each frame from swap to swap.
    auto *flick = page->property("flick").value<QQuickItem *>();
    QElapsedTimer frameTimer;
    bool atEnd = false;
    int frames = 0;
    // The steps' context: gone before the page, so no step still queued reaches a deleted page.
    auto stepper = std::make_unique<QObject>();
    QObject::connect(&window, &QQuickWindow::frameSwapped, stepper.get(), [&] {
        // Times lie between two swaps, so the first call only starts the timer and n calls give n
        // - 1 values.
        if (frames > 0)
            figures.frameMs.push_back(double(frameTimer.nsecsElapsed()) / 1e6);
        frameTimer.start();
        ++frames;
        // Read anew each frame, because the lazy list's height is an estimate that changes as
        // sections are made.
        const double height = flick->property("contentHeight").toDouble();
        // The furthest contentY before adding the origin: with a content height of 9000, a view of
        // 860 and a bottom margin of 120 it is 8260. A page shorter than the view gives 0 and not
        // a negative end.
        const double bottom = std::max(0.0, height - flick->height() + flick->property("bottomMargin").toDouble());
        const double y = flick->property("contentY").toDouble() + ScrollStep;
        if (y >= bottom + flick->property("originY").toDouble()) {
            atEnd = true;
            return;
        }
        // The changed position calls for another frame, whose swap runs this step again.
        flick->setProperty("contentY", y);
    }, Qt::QueuedConnection);
    window.update();
    if (!QTest::qWaitFor([&] { return atEnd; }, 300'000))
        std::printf("the page never reached its end; the figures cover what scrolled by\n");
    stepper.reset();
    QObject::disconnect(counting);
    // Deleting the page also takes it out of the window, so the next run's walks do not meet its
    // tiles.
    page.reset();
    QTest::qWait(50);
    return figures;
}

double percentile(std::vector<double> values, double p)
{
    // Without this, size() - 1 would wrap around for an empty vector.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Build and cover times are medians over runs, while frame times are pooled, so the percentile and
// maximum cover the frames of all runs together.
void report(const char *what, const std::vector<Figures> &runs)
{
    std::vector<double> first;
    std::vector<double> covers;
    std::vector<double> frames;
    for (const Figures &run : runs) {
        first.push_back(run.firstFrameMs);
        if (run.coversMs >= 0)
            covers.push_back(run.coversMs);
        frames.insert(frames.end(), run.frameMs.begin(), run.frameMs.end());
    }
    // The limit is one frame at 60 per second, 16.67 ms.
    const long slow = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60; });
    // The first run is also shown by itself, since later ones find the QML types already loaded in
    // the shared engine. The tile count is the last run's.
    std::printf("%-22s build to first frame %7.1f ms (first run %.1f)  covers in view %7.1f ms  tiles built %d\n", what,
                BenchStats::median(first), runs.empty() ? 0.0 : runs.front().firstFrameMs, BenchStats::median(covers),
                runs.empty() ? 0 : runs.back().tilesBuilt);
    std::printf("%-22s scroll: %zu frames, median %.2f ms, 95th %.2f ms, max %.2f ms, %ld over 16.7 ms\n", "", frames.size(),
                BenchStats::median(frames), percentile(frames, 0.95), frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()),
                slow);
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // With the swap interval at 0 a frame does not wait for the display, so the figures show the
    // work and not the refresh rate. It has to precede the window, which takes the default format
    // on creation.
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    // Each figure shows as soon as it is known.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    FakeAudius audius;
    StoreFixture fixture;
    AppStore &store = fixture.startPastGates();

    // 300 songs with covers of their own, served as pictures by the fake catalogue.
    FeedList list;
    QList<Track> tracks;
    for (int i = 0; i < SongCount; ++i) {
        Track track;
        track.id = QStringLiteral("feed%1").arg(i);
        track.title = QStringLiteral("Song number %1 of the feed").arg(i + 1);
        // Songs 0, 3, 6 and so on get the long artist line, the others the short one, so the
        // layouts meet both lengths.
        track.artist = i % 3 ? QStringLiteral("Lumen Tide") : QStringLiteral("Aarav Mehta, Marrow & Moss");
        track.artistId = QStringLiteral("artist%1").arg(i % 7);
        track.duration = 150 + i % 120;
        track.plays = 1000 * (i % 50);
        track.artwork = audius.server().url(QStringLiteral("/img/%1/480x480.png").arg(track.id)).toString();
        // Every eleventh song from the first carries a label, 28 of the 300; song 55 gets number
        // 55 % 50 + 1 = 6.
        if (i % 11 == 0)
            track.label = QStringLiteral("UK \u00B7 #%1").arg(i % 50 + 1);
        tracks << track;
    }
    // Filled before a page exists, so planOf sees all 300 songs in its first evaluation.
    list.setTracks(tracks);

    // Engine and window are declared after the list and the fixture and so are destroyed before
    // them, while what the QML points to still exists.
    QQmlEngine engine;
    KitEnvironment &environment = ScreenContexts(engine, &store).kit.environment();
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1360, 860);
    QString renderer;
    if (!BenchRenderer::showWatched(window, renderer))
        return 1;
    QTest::qWait(100);
    const bool software = BenchRenderer::isSoftware(renderer);
    std::printf("feed page: %d songs in mixed layouts, 1360 x 860, renderer: %s%s\n", SongCount, qPrintable(renderer.isEmpty() ? QStringLiteral("unknown") : renderer),
                software ? "  (SOFTWARE RASTERIZER: frame times are the CPU's, not a GPU's)" : "");

    constexpr int runs = 3;
    for (const bool eager : {false, true}) {
        for (const auto quality : {KitEnvironment::Quality::Full, KitEnvironment::Quality::Lite}) {
            // Set before the pages are built, so building and scrolling both happen in the mode
            // being reported.
            environment.setQuality(quality);
            std::vector<Figures> figures;
            for (int run = 0; run < runs; ++run)
                figures.push_back(measurePage(engine, window, list, eager));
            // Kept in a named variable because report receives a pointer into its buffer.
            const QByteArray what = QByteArray(eager ? "all at once" : "as it scrolls") + (quality == KitEnvironment::Quality::Full ? ", full" : ", lite");
            report(what.constData(), figures);
        }
    }
    return 0;
}
