/*
 * Renders page-opening scenes off screen and judges them by their pixels: opaque while the cover
 * holds, empty at both ends, with the caption and the origin handled per style. Most tests take a
 * scene from PageBanners, pass it through render() at a chosen progress, and then count pixels
 * with uncovered() or painted(), or compare whole images. Times are mostly worked out from the
 * scene's own coverEnd and revealStart, so they follow a change of timing. The remaining tests
 * look at the artist name layouts with their shared cache, and at when the painter item asks for a
 * repaint.
 */
#include "app/shell/page_banners.h"
#include "ui/kit/paint/autograph_scene_painter.h"
#include "ui/kit/paint/page_open_animation_painter.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Starts from a fully transparent image, so any alpha in the result comes from the painter. An
// empty origin means that no starting point was given, which is not the same as the point (0, 0).
QImage render(const QSize &size, const PageOpenScene &scene, double progress, const std::optional<QPointF> &origin)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PageOpenAnimationPainter::paint(painter, QSizeF(size), scene, progress, origin);
    return image;
}

// Pixels the drawing left fully or partly transparent.
int uncovered(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Format_ARGB32 stores one QRgb per pixel, which is what makes this cast valid; another
        // image format in render() would break both counting functions.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(line[x]) < 255 ? 1 : 0;
    }
    return count;
}

// Counts pixels with any alpha at all, by taking the fully clear ones from the total: an untouched
// 160 x 100 image gives 16000 - 16000 = 0. It is not the opposite of uncovered(), as a
// half-transparent pixel counts in both.
int painted(const QImage &image)
{
    return image.width() * image.height() - [&] {
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                clear += qAlpha(line[x]) == 0 ? 1 : 0;
        }
        return clear;
    }();
}

// Sets the style by hand, so the piano is tested whatever style the page's own banner has.
PageOpenScene piano()
{
    PageOpenScene scene = PageBanners::forPage(AppPage::Liked);
    scene.style = QStringLiteral("piano");
    return scene;
}

// The scenes that the tests below loop over. A new style has to be added here, or the cover, end
// and hold checks will pass without having looked at it.
QList<PageOpenScene> everyStyle()
{
    ArtistNavEntry nova{QStringLiteral("a1"), QStringLiteral("Nova"), QColor(0x336699), QStringLiteral("audius")};
    return {PageBanners::forPage(AppPage::Explore), PageBanners::forPage(AppPage::Trending),
            PageBanners::forPage(AppPage::Settings), piano(), PageBanners::openArtist(nova),
            PageBanners::backFromArtist(std::nullopt), PageBanners::privateSession(true)};
}

} // namespace

class PageOpenPainterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes 15 rows, three sizes by five origins. The sizes are a wide one, a tall one and one
    // with odd sides, where halves fall between pixels: 641 / 2 = 320.5.
    void everyStyleCoversTheWindowWhileItHolds_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<bool>("hasOrigin");
        const QList<QSize> sizes{QSize(320, 200), QSize(200, 360), QSize(641, 397)};
        for (const QSize &size : sizes) {
            const double w = size.width();
            const double h = size.height();
            // "none" and "top left" carry the same point, since QPointF() is (0, 0); only the
            // hasOrigin column, taken from the name, tells them apart. For 320 x 200, "near the
            // top" is (256, 4) and "left middle" is (2, 120).
            const QList<std::pair<const char *, QPointF>> origins{
                {"none", QPointF()}, {"top left", QPointF(0, 0)}, {"bottom right", QPointF(w, h)},
                {"near the top", QPointF(0.8 * w, 4)}, {"left middle", QPointF(2, 0.6 * h)}};
            for (const auto &[name, point] : origins) {
                QTest::addRow("%dx%d, %s", size.width(), size.height(), name)
                    << size << point << (QByteArray(name) != "none");
            }
        }
    }

    void everyStyleCoversTheWindowWhileItHolds()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, origin);
        QFETCH(bool, hasOrigin);
        const std::optional<QPointF> from = hasOrigin ? std::optional<QPointF>(origin) : std::nullopt;
        for (const PageOpenScene &scene : everyStyle()) {
            const double hold = scene.revealStart - scene.coverEnd;
            // Samples both ends of the hold and two points within it. With a coverEnd of 0.3 and a
            // revealStart of 0.6, for example, these would be 0.3, 0.4, 0.5 and 0.6.
            for (const double p : {scene.coverEnd, scene.coverEnd + hold / 3, scene.coverEnd + 2 * hold / 3, scene.revealStart}) {
                // A single pixel below full alpha fails the test, since the page would show
                // through it. This also catches soft, antialiased edges between the shapes that
                // make up a cover.
                const int open = uncovered(render(size, scene, p, from));
                QVERIFY2(open == 0, qPrintable(QStringLiteral("%1 at %2 leaves %3 pixels").arg(scene.style).arg(p).arg(open)));
            }
        }
    }

    void nothingAtTheEnds()
    {
        for (const PageOpenScene &scene : everyStyle()) {
            QCOMPARE(painted(render(QSize(160, 100), scene, 0, std::nullopt)), 0);
            QCOMPARE(painted(render(QSize(160, 100), scene, 1, std::nullopt)), 0);
        }
    }

    void theStylesOpenAndCloseAroundTheHold()
    {
        // Before the cover ends and after the reveal starts, the page shows through somewhere.
        for (const PageOpenScene &scene : everyStyle()) {
            QVERIFY2(uncovered(render(QSize(240, 160), scene, 0.15 * scene.coverEnd, std::nullopt)) > 0, qPrintable(scene.style));
            // Lies 60 % of the way from the start of the reveal to the end: a revealStart of 0.6
            // would give 0.6 + 0.6 * 0.4 = 0.84.
            const double revealing = scene.revealStart + 0.6 * (1 - scene.revealStart);
            QVERIFY2(uncovered(render(QSize(240, 160), scene, revealing, std::nullopt)) > 0, qPrintable(scene.style));
        }
    }

    // The rows close in on the caption's edges: it has to appear between 0.318 and 0.33 and be
    // gone between 0.63 and 0.645. These are fixed numbers, so they must be changed by hand if the
    // caption's timing moves.
    void theCaptionShowsAroundTheHold_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("shown");
        QTest::newRow("before") << 0.318 << false;
        QTest::newRow("fading in") << 0.33 << true;
        QTest::newRow("holding") << 0.5 << true;
        QTest::newRow("fading out") << 0.63 << true;
        QTest::newRow("after") << 0.645 << false;
    }

    void theCaptionShowsAroundTheHold()
    {
        QFETCH(double, progress);
        QFETCH(bool, shown);
        // A style the painter does not know draws nothing but the caption block.
        PageOpenScene scene = PageBanners::forPage(AppPage::Stats);
        scene.style = QStringLiteral("unknown");
        QCOMPARE(painted(render(QSize(400, 240), scene, progress, std::nullopt)) > 0, shown);
    }

    void theBackBannerHasNoCaption()
    {
        PageOpenScene scene = PageBanners::backFromArtist(QColor(0x336699));
        // With an unknown style only a caption could leave pixels, so an empty image at 0.5, where
        // other captions are in full view, means there is none.
        scene.style = QStringLiteral("unknown");
        QCOMPARE(painted(render(QSize(400, 240), scene, 0.5, std::nullopt)), 0);
    }

    void theCaptionSitsLowAndDarkOnThePiano()
    {
        // The caption's pixels: the frame with its title against the same frame without one.
        const auto caption = [](PageOpenScene scene) {
            const QImage with = render(QSize(400, 300), scene, 0.5, std::nullopt);
            // The scene was passed by value, so clearing the title leaves the caller's scene as it
            // was.
            scene.title.clear();
            const QImage without = render(QSize(400, 300), scene, 0.5, std::nullopt);
            int top = -1;
            int bottom = -1;
            int darker = 0;
            int lighter = 0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x) {
                    const QColor a = QColor::fromRgba(with.pixel(x, y));
                    const QColor b = QColor::fromRgba(without.pixel(x, y));
                    if (a == b)
                        continue;
                    // Rows are visited from the top down, so top keeps the first row that differs
                    // and bottom ends up as the last. If nothing differs both stay -1, and the
                    // middle of -1 then fails the range checks below.
                    top = top < 0 ? y : top;
                    bottom = y;
                    (a.lightness() < b.lightness() ? darker : lighter) += 1;
                }
            }
            return std::tuple{(top + bottom) / 2, darker > lighter};
        };
        const auto [rippleMiddle, rippleDark] = caption(PageBanners::forPage(AppPage::Stats));
        const auto [pianoMiddle, pianoDark] = caption(piano());
        // In a frame 300 high this accepts a middle row from 111 to 189, around the centre; the
        // piano's range below is 201 to 279, around four fifths of the height. The two cannot
        // overlap.
        QVERIFY(qAbs(rippleMiddle - 150) < 40);
        QVERIFY(!rippleDark);
        QVERIFY(qAbs(pianoMiddle - 240) < 40);
        QVERIFY(pianoDark);
    }

    void haloAndVinylIgnoreTheOriginRippleDefaultsToTheCentre()
    {
        const QSize size(300, 200);
        for (const AppPage page : {AppPage::Explore, AppPage::Trending}) {
            const PageOpenScene scene = PageBanners::forPage(page);
            QCOMPARE(render(size, scene, 0.3, QPointF(10, 10)), render(size, scene, 0.3, std::nullopt));
        }
        const PageOpenScene ripple = PageBanners::forPage(AppPage::Library);
        // (150, 100) is the exact centre of the 300 x 200 image, so both calls must give identical
        // pixels. The next check makes sure that the origin matters at this progress, without
        // which this one would prove nothing.
        QCOMPARE(render(size, ripple, 0.3, std::nullopt), render(size, ripple, 0.3, QPointF(150, 100)));
        QVERIFY(render(size, ripple, 0.3, std::nullopt) != render(size, ripple, 0.3, QPointF(10, 10)));
    }

    // Corner origins are the hardest case, as the ink must then cross the whole diagonal. At 480 x
    // 300 "off centre" is (96, 210).
    void theAutographsInkCoversTheWindowByTheCoversEnd_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<bool>("hasOrigin");
        for (const QSize &size : {QSize(480, 300), QSize(300, 520)}) {
            const double w = size.width();
            const double h = size.height();
            const QList<std::pair<const char *, QPointF>> origins{
                {"none", QPointF()}, {"centre", QPointF(w / 2, h / 2)}, {"top left", QPointF(0, 0)},
                {"top right", QPointF(w, 0)}, {"bottom left", QPointF(0, h)}, {"bottom right", QPointF(w, h)},
                {"an edge's middle", QPointF(w / 2, h)}, {"off centre", QPointF(0.2 * w, 0.7 * h)}};
            for (const auto &[name, point] : origins)
                QTest::addRow("%dx%d, %s", size.width(), size.height(), name) << size << point << (QByteArray(name) != "none");
        }
    }

    void theAutographsInkCoversTheWindowByTheCoversEnd()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, origin);
        QFETCH(bool, hasOrigin);
        ArtistNavEntry nova{QStringLiteral("a1"), QStringLiteral("Nova"), QColor(0x336699), QStringLiteral("audius")};
        const PageOpenScene scene = PageBanners::openArtist(nova);
        const std::optional<QPointF> from = hasOrigin ? std::optional<QPointF>(origin) : std::nullopt;
        // The growing blot already reaches every corner well before the flat curtain takes over at
        // the cover's end, so the change from one to the other is never seen.
        for (const double a : {0.7, 0.85, 0.99, 1.0}) {
            // Here a is a share of the cover phase, not of the whole animation: with a coverEnd of
            // 0.3, 0.7 would mean a progress of 0.21.
            const int open = uncovered(render(size, scene, a * scene.coverEnd, from));
            QVERIFY2(open == 0, qPrintable(QStringLiteral("at a = %1, %2 pixels uncovered").arg(a).arg(open)));
        }
    }

    void latinNamesAreWrittenInTheInstalledScriptFace()
    {
        const auto &latin = AutographScenePainter::artistNameLayout(QStringLiteral("Lumen Tide"), 640);
        // QFontInfo reports the face that was really matched, while font.families() is only the
        // list asked for. This line therefore fails where the script face is not available, even
        // if the list is right.
        QCOMPARE(QFontInfo(latin.font).family(), QStringLiteral("Dancing Script"));
        QCOMPARE(latin.font.families().first(), QStringLiteral("Dancing Script"));
        QCOMPARE(latin.font.families().mid(1),
                 (QStringList{"Vivaldi", "Segoe Script", "Brush Script MT"}));
        // Other scripts keep the bold sans, falling back past the faces named for it.
        const auto &other = AutographScenePainter::artistNameLayout(QStringLiteral("空の音"), 640);
        QVERIFY(QFontInfo(other.font).family() != QStringLiteral("Dancing Script"));
    }

    void theAutographDrawsNothingOnceLifted()
    {
        ArtistNavEntry nova{QStringLiteral("a1"), QStringLiteral("Nova"), QColor(0x336699), QStringLiteral("audius")};
        const PageOpenScene scene = PageBanners::openArtist(nova);
        // Well into the lift the top of the window is clear again while the bottom is not yet.
        const QImage lifting = render(QSize(300, 200), scene, 0.9, std::nullopt);
        QCOMPARE(qAlpha(lifting.pixel(150, 195)), 0);
        // Stops just short of 1, so the picture has to be empty from the lift itself and not
        // merely because drawing is skipped at the very end.
        QCOMPARE(painted(render(QSize(300, 200), scene, 0.9999, std::nullopt)), 0);
    }

    void artistNamesFitTheirScript()
    {
        const auto &latin = AutographScenePainter::artistNameLayout(QStringLiteral("Nova"), 600);
        QVERIFY(latin.script);
        QCOMPARE(latin.font.weight(), QFont::Normal);
        // 150 is the size before any shrinking; the long name below starts from it too, although
        // its width limit is far smaller.
        QCOMPARE(latin.font.pixelSize(), 150);
        const auto &cyrillic = AutographScenePainter::artistNameLayout(QStringLiteral("Земфира"), 600);
        QVERIFY(!cyrillic.script);
        QCOMPARE(cyrillic.font.weight(), QFont::Bold);
        QVERIFY(cyrillic.width <= 600);

        // A long name shrinks in 10 % steps, but never below the first size under 30.
        const QString longName = QStringLiteral("The Extraordinarily Long Named Orchestra Of Everything");
        const auto &narrow = AutographScenePainter::artistNameLayout(longName, 40);
        // Fifteen steps give 150 * 0.9^15 = 30.9, which is not yet under 30; the sixteenth gives
        // 27.8, rounded to 28, and the shrinking stops there.
        QCOMPARE(narrow.font.pixelSize(), qRound(150 * std::pow(0.9, 16)));
        // At the smallest size the name may still be wider than the limit, so callers cannot count
        // on width staying within what they asked for.
        QVERIFY(narrow.width > 40);
        const auto &wide = AutographScenePainter::artistNameLayout(longName, 900);
        QVERIFY(wide.width <= 900);

        // One layout per name and rounded width.
        const int before = AutographScenePainter::cachedNameLayouts();
        // 600.2 rounds to 600 and finds the layout made at the top of this test, so the count
        // stays. 700 is a new key and adds one, provided that nothing earlier in the process asked
        // for "Nova" at that width, as the cache is shared by all callers.
        AutographScenePainter::artistNameLayout(QStringLiteral("Nova"), 600.2);
        QCOMPARE(AutographScenePainter::cachedNameLayouts(), before);
        AutographScenePainter::artistNameLayout(QStringLiteral("Nova"), 700);
        QCOMPARE(AutographScenePainter::cachedNameLayouts(), before + 1);
    }

    void theItemRepaintsOnlyOnChange()
    {
        PageOpenAnimationPainter item;
        // Counting from here leaves out any repaint requested while the item was being
        // constructed.
        const int start = item.repaintRequests();
        item.setSceneMap(PageOpenAnimationPainter::toMap(PageBanners::forPage(AppPage::Trending)));
        // This map is built afresh, so the item must compare scenes by value to see that nothing
        // changed. Each of the three setters is called twice with equal input and may add one
        // request, hence start + 3.
        item.setSceneMap(PageOpenAnimationPainter::toMap(PageBanners::forPage(AppPage::Trending)));
        item.setProgress(0.25);
        item.setProgress(0.25);
        item.setOriginValue(QPointF(3, 4));
        item.setOriginValue(QPointF(3, 4));
        QCOMPARE(item.repaintRequests(), start + 3);
        // Also proves that a scene survives the trip through toMap() and setSceneMap() with no
        // field lost that its comparison looks at.
        QCOMPARE(item.scene(), PageBanners::forPage(AppPage::Trending));
    }
};

// Supplies main() with the application object that fonts need, then runs the slots in the order
// they are declared.
QTEST_MAIN(PageOpenPainterTest)
#include "page_open_painter_test.moc"
