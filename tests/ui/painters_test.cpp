#include "ui/kit/paint/logo_painter.h"
#include "ui/kit/paint/play_arrow_painter.h"
#include "ui/kit/paint/restore_window_glyph_painter.h"
#include "ui/kit/paint/section_art_painter.h"
#include "ui/kit/paint/shell_glyph_painter.h"
#include "ui/kit/paint/sidebar_wave_painter.h"
#include "ui/kit/paint/tooltip_arrow_painter.h"
#include "ui/kit/paint/vinyl_glyph_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

QImage render(const QSize &size, const std::function<void(QPainter &, const QSizeF &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    return image;
}

QColor at(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 6)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

#define QVERIFY_COLOUR(actual, expected) \
    QVERIFY2(near(actual, expected), qPrintable(actual.name(QColor::HexArgb) + " instead of " + QColor(expected).name(QColor::HexArgb)))

} // namespace

class PaintersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoDrawsItsArtScaledToTheWidth()
    {
        // Drawn at twice the design grid: design point (x, y) is pixel (2x, 2y).
        const QImage logo = render({300, 300}, [](QPainter &p, const QSizeF &s) { LogoPainter::paint(p, s); });
        QCOMPARE(at(logo, 1, 1).alpha(), 0); // outside the rounded corner
        QVERIFY_COLOUR(at(logo, 100, 104), QColor(0xE8896F)); // coral crescent, left of its bite
        QVERIFY_COLOUR(at(logo, 200, 196), QColor(0xE2AB56)); // amber crescent, right of its bite
        const QColor bite = at(logo, 166, 94); // inside the coral crescent's cut-out
        QVERIFY(!near(bite, QColor(0xE8896F), 30));
        QCOMPARE(bite.alpha(), 255);
        QVERIFY_COLOUR(at(logo, 150, 280), QColor(0xFB, 0xF7, 0xF1)); // the cream ground, clear of discs and wave
    }

    void vinylHasDiscLabelAndHole()
    {
        const QImage vinyl = render({100, 100}, [](QPainter &p, const QSizeF &s) {
            VinylGlyphPainter::paint(p, s, QColor(0x7CA5BF));
        });
        QVERIFY_COLOUR(at(vinyl, 50, 50), QColor(0x17141A));  // spindle hole
        QVERIFY_COLOUR(at(vinyl, 50, 60), QColor(0x7CA5BF));  // label, 0.2 r out
        QVERIFY_COLOUR(at(vinyl, 50, 75), QColor(0x17141A));  // between two grooves
        QCOMPARE(at(vinyl, 3, 3).alpha(), 0);                 // outside the disc
        // A groove at 0.95 r is a faint white line on the black.
        const QColor groove = at(vinyl, 50, 97); // the stroke spans 47 to 48 px out
        QVERIFY(groove.red() > 0x17 && groove.red() < 0x40);
    }

    void sectionArtDrawsBarsOnlyWhereThereIsRoom_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("barPixel");
        QTest::addColumn<bool>("bars");

        // Card: d = height - 36, bars from 0.3 W; no room below (34 + d) / 0.7 wide.
        QTest::newRow("wide card") << int(SectionArtPainter::Card) << QSize(400, 140) << QPoint(190, 70) << true;
        QTest::newRow("narrow card") << int(SectionArtPainter::Card) << QSize(190, 140) << QPoint(57, 70) << false;
        // Tile: bars from x 16 in the band 56 to 14 above the bottom; none below 150 wide.
        QTest::newRow("tile") << int(SectionArtPainter::Tile) << QSize(200, 200) << QPoint(37, 165) << true;
        QTest::newRow("narrow tile") << int(SectionArtPainter::Tile) << QSize(140, 200) << QPoint(37, 165) << false;
    }

    void sectionArtDrawsBarsOnlyWhereThereIsRoom()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        QFETCH(QPoint, barPixel);
        QFETCH(bool, bars);
        const auto art = [&](double intensity) {
            return render(size, [&](QPainter &p, const QSizeF &s) {
                SectionArtPainter::paint(p, s, 12345, SectionArtPainter::Shape(shape), intensity);
            });
        };
        const QImage rest = art(0.0);
        const QImage hovered = art(1.0);
        const int restAlpha = at(rest, barPixel.x(), barPixel.y()).alpha();
        QCOMPARE(restAlpha > 0, bars);
        if (bars) {
            QCOMPARE(at(rest, barPixel.x(), barPixel.y()).red(), 255);
            QVERIFY(at(hovered, barPixel.x(), barPixel.y()).alpha() > restAlpha);
        }
        // The same seed always gives the same picture.
        QCOMPARE(art(0.0), rest);
    }

    void sectionArtRingsSitAroundTheCoverPlace()
    {
        // Card 400 x 140: d = 104, rings centred at (362, 70); the first has radius 68.64.
        const QImage art = render({400, 140}, [](QPainter &p, const QSizeF &s) {
            SectionArtPainter::paint(p, s, 7, SectionArtPainter::Card, 0.0);
        });
        QVERIFY(at(art, 362 - 69, 70).alpha() > 0);
        QCOMPARE(at(art, 362 - 60, 70).alpha(), 0);
    }

    void sectionArtGeneratorNeverStartsStuck_data()
    {
        QTest::addColumn<qint64>("seed");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("modulus - 2") << qint64(2147483645);
        QTest::newRow("modulus - 1") << qint64(2147483646);
        QTest::newRow("modulus") << qint64(2147483647);
        QTest::newRow("2 x modulus - 1") << qint64(4294967293);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("stray negative") << qint64(-1);
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min();
    }

    void sectionArtGeneratorNeverStartsStuck()
    {
        QFETCH(qint64, seed);
        quint32 state = SectionArtPainter::generatorStart(seed);
        QVERIFY(state >= 1 && state <= 2147483646u);
        for (int i = 0; i < 50; ++i) {
            state = SectionArtPainter::generatorStep(state);
            QVERIFY(state != 0);
        }
        // And the art draws its bars for it.
        const QImage art = render({400, 140}, [&](QPainter &p, const QSizeF &s) {
            SectionArtPainter::paint(p, s, seed, SectionArtPainter::Card, 0.0);
        });
        QVERIFY(at(art, 190, 70).alpha() > 0);
    }

    void sidebarWaveFollowsItsAmplitude()
    {
        // The 46 x 10 box at ten times the size: the middle line is y = 50.
        const auto wave = [](double amplitude) {
            return render({460, 100}, [&](QPainter &p, const QSizeF &s) {
                SidebarWavePainter::paint(p, s, 0.0, amplitude);
            });
        };
        const QImage flat = wave(0.0);
        QVERIFY(at(flat, 230, 50).alpha() > 200);
        QCOMPARE(at(flat, 230, 40).alpha(), 0);
        QCOMPARE(at(flat, 57, 65).alpha(), 0);
        // From coral at the left to amber at the right.
        QVERIFY(at(flat, 4, 50).green() < at(flat, 456, 50).green());

        const QImage full = wave(1.0);
        // j = 5: x = 57.5, y = 50 + 0.4 H sin(pi / 8) = 65.3.
        QVERIFY(at(full, 57, 65).alpha() > 100);
        // Both ends stay on the middle line.
        QVERIFY(at(full, 1, 50).alpha() > 100);
        QVERIFY(at(full, 458, 50).alpha() > 100);
    }

    void restoreGlyphKeepsItsGeometryAtAnySize()
    {
        const QColor colour(0xE8896F);
        const QImage glyph = render({40, 40}, [&](QPainter &p, const QSizeF &) { RestoreWindowGlyphPainter::paint(p, colour); });
        QVERIFY_COLOUR(at(glyph, 1, 8), colour);   // the front window's left edge, x 1.5
        QVERIFY_COLOUR(at(glyph, 7, 1), colour);   // the back window's top edge, y 1.5
        // The back window's right edge at x 13: a 1.8 stroke covers 0.9 of each of two pixels.
        QVERIFY(near(at(glyph, 13, 7), colour, 30));
        QCOMPARE(at(glyph, 6, 8).alpha(), 0);      // inside the front window
        QCOMPARE(at(glyph, 25, 25).alpha(), 0);    // nothing beyond the 14 x 14 grid
    }

    void shellGlyphsDrawInTheirColour_data()
    {
        // Drawn at twice the 24 grid: grid point (x, y) is pixel (2x, 2y).
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QList<QPoint>>("inked");
        QTest::addColumn<QList<QPoint>>("clear");
        QTest::newRow("compass: ring and needle") << "compass" << QList<QPoint>{{42, 24}, {24, 24}, {30, 18}}
                                                  << QList<QPoint>{{24, 12}, {1, 1}};
        QTest::newRow("flame: body, its foot cut out") << "flame" << QList<QPoint>{{24, 22}, {14, 30}}
                                                       << QList<QPoint>{{24, 36}, {4, 4}};
        QTest::newRow("eye-off: outline, pupil, stroke") << "eye-off" << QList<QPoint>{{6, 24}, {30, 24}, {10, 9}}
                                                         << QList<QPoint>{{14, 24}, {46, 4}};
        QTest::newRow("an unknown name") << "no-such-glyph" << QList<QPoint>{} << QList<QPoint>{{24, 24}, {42, 24}};
    }

    void shellGlyphsDrawInTheirColour()
    {
        QFETCH(QString, glyph);
        QFETCH(QList<QPoint>, inked);
        QFETCH(QList<QPoint>, clear);
        const QColor colour(0x4B3F9E);
        const QImage image = render({48, 48}, [&](QPainter &p, const QSizeF &s) { ShellGlyphPainter::paint(p, s, glyph, colour); });
        for (const QPoint &point : inked)
            QVERIFY2(near(at(image, point.x(), point.y()), colour, 40), qPrintable(QStringLiteral("inked at %1,%2").arg(point.x()).arg(point.y())));
        for (const QPoint &point : clear)
            QVERIFY2(at(image, point.x(), point.y()).alpha() == 0, qPrintable(QStringLiteral("clear at %1,%2").arg(point.x()).arg(point.y())));
    }

    void playArrowTakesItsColour()
    {
        const QImage white = render({24, 24}, [](QPainter &p, const QSizeF &s) { PlayArrowPainter::paint(p, s); });
        QVERIFY_COLOUR(at(white, 12, 12), QColor(Qt::white));
        const QColor ink(0x2B2620);
        const QImage dark = render({24, 24}, [&](QPainter &p, const QSizeF &s) { PlayArrowPainter::paint(p, s, ink); });
        QVERIFY_COLOUR(at(dark, 12, 12), ink);
        QCOMPARE(at(dark, 3, 12).alpha(), 0);

        PlayArrowPainter arrow;
        const int start = arrow.repaintRequests();
        arrow.setColour(Qt::white);
        arrow.setColour(QColor()); // no colour: white
        QCOMPARE(arrow.repaintRequests(), start);
        arrow.setColour(ink);
        QCOMPARE(arrow.repaintRequests(), start + 1);
    }

    void tooltipArrowPointsDown()
    {
        const QImage arrow = render({10, 5}, [](QPainter &p, const QSizeF &s) { TooltipArrowPainter::paint(p, s); });
        QVERIFY(at(arrow, 5, 1).alpha() > 200);
        QCOMPARE(at(arrow, 0, 4).alpha(), 0);
        QCOMPARE(at(arrow, 9, 4).alpha(), 0);
    }

    void paintersRepaintOnlyWhenAnInputChanges()
    {
        VinylGlyphPainter vinyl;
        const int vinylStart = vinyl.repaintRequests();
        vinyl.setLabelColour(vinyl.labelColour());
        QCOMPARE(vinyl.repaintRequests(), vinylStart);
        vinyl.setLabelColour(QColor(0x72A08B));
        QCOMPARE(vinyl.repaintRequests(), vinylStart + 1);

        SectionArtPainter art;
        art.setSeed(5);
        art.setShape(SectionArtPainter::Tile);
        art.setIntensity(0.5);
        const int artStart = art.repaintRequests();
        art.setSeed(5);
        art.setShape(SectionArtPainter::Tile);
        art.setIntensity(0.5);
        QCOMPARE(art.repaintRequests(), artStart);
        // A NaN never equals itself: always a change.
        art.setIntensity(std::nan(""));
        art.setIntensity(std::nan(""));
        QCOMPARE(art.repaintRequests(), artStart + 2);

        SidebarWavePainter wave;
        wave.setPhase(0.25);
        const int waveStart = wave.repaintRequests();
        wave.setPhase(0.25);
        wave.setAmplitude(wave.amplitude());
        QCOMPARE(wave.repaintRequests(), waveStart);
        wave.setAmplitude(0.0);
        QCOMPARE(wave.repaintRequests(), waveStart + 1);

        RestoreWindowGlyphPainter glyph;
        const int glyphStart = glyph.repaintRequests();
        glyph.setColour(QColor(0x29, 0x28, 0x22));
        glyph.setColour(QColor()); // no colour: the default dark one
        QCOMPARE(glyph.repaintRequests(), glyphStart);
        glyph.setColour(Qt::white);
        QCOMPARE(glyph.repaintRequests(), glyphStart + 1);

        QCOMPARE(SectionArtPainter::shapeText(SectionArtPainter::Card), QStringLiteral("_ArtShape.card"));
        QCOMPARE(SectionArtPainter::shapeText(SectionArtPainter::Tile), QStringLiteral("_ArtShape.tile"));
    }
};

QTEST_MAIN(PaintersTest)
#include "painters_test.moc"
