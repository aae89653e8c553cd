/*
 * Draws the painters into transparent images in memory and reads single pixels back, at places
 * worked out from each painter's geometry. Where a painter exposes its arithmetic as a static
 * function, such as a clearance, a tick's fill or a bar's level, that is checked directly with
 * numbers. The pixel checks go through render(), at() and near(), and need no window. The last
 * case works on painter objects instead and counts the repaints their setters ask for.
 */
#include "ui/kit/paint/countdown_ring_painter.h"
#include "ui/kit/paint/equalizer_painter.h"
#include "ui/kit/paint/instrumental_bars_painter.h"
#include "ui/kit/paint/line_meter_painter.h"
#include "ui/kit/paint/popover_arrow_painter.h"
#include "ui/kit/paint/record_body_painter.h"
#include "ui/kit/paint/record_sheen_painter.h"
#include "ui/kit/paint/seek_track_painter.h"
#include "ui/kit/paint/song_effects_painter.h"
#include "ui/kit/paint/volume_ticks_painter.h"
#include "ui/kit/paint/volume_track_painter.h"
#include "ui/kit/paint/waveform_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The image is cleared first because a new QImage holds uninitialised memory, and the alpha checks
// rely on untouched pixels being 0. The callback runs before this returns, so lambdas may capture
// locals by reference.
QImage render(const QSize &size, const std::function<void(QPainter &, const QSizeF &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    return image;
}

// fromRgba() keeps the alpha; the plain QColor constructor for a QRgb would drop it and make every
// pixel opaque. The coordinates must lie inside the image.
QColor at(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// Each channel, alpha included, may be off by the tolerance, which leaves room for antialiasing
// and rounding. Negated checks choose their own value: 20 asks for a clear difference, 4 lets a
// faint tint count.
bool near(const QColor &actual, const QColor &expected, int tolerance = 8)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// A macro, so that a failure returns from the test itself and reports the line of the check. The
// first argument appears twice in the expansion, so it must have no side effects.
#define QVERIFY_COLOUR(actual, expected) \
    QVERIFY2(near(actual, expected), qPrintable(actual.name(QColor::HexArgb) + " instead of " + QColor(expected).name(QColor::HexArgb)))

const QColor Gold(0xE2, 0xAB, 0x56);
const QColor Base(0xE9, 0xE1, 0xD5);

} // namespace

class NowPlayingPaintersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected value is the distance to the nearest rectangle divided by 60, held at 1: from x
    // 230 to the right edge at 200 is 30 px, so 0.5. Inside a rectangle it is 0, and with no
    // rectangles there is nothing to keep clear of, so 1.
    void panelClearance_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QList<QRectF>>("rectangles");
        QTest::addColumn<double>("clearance");

        const QList<QRectF> one{QRectF(100, 100, 100, 50)}; // right 200, bottom 150
        QTest::newRow("30 px right") << QPointF(230, 120) << one << 0.5;
        QTest::newRow("inside") << QPointF(150, 120) << one << 0.0;
        QTest::newRow("60 px away") << QPointF(260, 120) << one << 1.0;
        QTest::newRow("far away") << QPointF(900, 900) << one << 1.0;
        QTest::newRow("no rectangles") << QPointF(150, 120) << QList<QRectF>() << 1.0;
        QTest::newRow("on the left edge: inside") << QPointF(100, 120) << one << 0.0;
        QTest::newRow("on the top edge: inside") << QPointF(150, 100) << one << 0.0;
        QTest::newRow("on the right edge: outside, distance 0") << QPointF(200, 120) << one << 0.0;
        QTest::newRow("on the bottom edge: outside, distance 0") << QPointF(150, 150) << one << 0.0;
        // Diagonal from the bottom right corner: 18, 24 gives 30 px.
        QTest::newRow("diagonal") << QPointF(218, 174) << one << 0.5;
        // The nearest of several counts.
        QTest::newRow("nearest") << QPointF(230, 120) << QList<QRectF>{QRectF(0, 0, 10, 10), QRectF(100, 100, 100, 50)} << 0.5;
    }

    void panelClearance()
    {
        QFETCH(QPointF, point);
        QFETCH(QList<QRectF>, rectangles);
        QFETCH(double, clearance);
        QCOMPARE(SongEffectsPainter::panelClearance(point, rectangles), clearance);
    }

    // The segment counts fit one segment for each started 30 px of arc, with at least 4. Radius 30
    // gives 188.5 px and 7 segments, radius 10 gives 62.8 px and would need only 3, and radius 100
    // gives 628.3 px and 21. The count comes from radius and sweep alone; opacity, the area and
    // the kept-out rectangles only lower the number stroked.
    void fadedArc_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QList<QRectF>>("keepOut");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("stroked");

        const double turn = 2 * std::numbers::pi;
        // Centre (200, 200) on a 400 x 400 area.
        QTest::newRow("full circle r 30") << 30.0 << turn << 1.0 << QList<QRectF>() << 7 << 7;
        QTest::newRow("full circle r 10: the minimum") << 10.0 << turn << 1.0 << QList<QRectF>() << 4 << 4;
        // The sign of the sweep gives the direction only, so the length is taken without it.
        QTest::newRow("reverse sweep") << 30.0 << -turn << 1.0 << QList<QRectF>() << 7 << 7;
        QTest::newRow("faint: nothing") << 30.0 << turn << 0.01 << QList<QRectF>() << 7 << 0;
        QTest::newRow("no radius: nothing") << 0.0 << turn << 1.0 << QList<QRectF>() << 4 << 0;
        // A rectangle over the whole circle hides every segment.
        QTest::newRow("all kept out") << 30.0 << turn << 1.0 << QList<QRectF>{QRectF(0, 0, 400, 400)} << 7 << 0;
        // The right half covered: the 10 segments whose middles lie in it disappear; the 11 on
        // the left stay, faded near the edge.
        QTest::newRow("half kept out") << 100.0 << turn << 1.0 << QList<QRectF>{QRectF(200, 0, 200, 400)} << 21 << 11;
        // Far off the area (more than 40 px beyond every side) nothing is drawn.
        QTest::newRow("off the area") << 1000.0 << 0.2 << 1.0 << QList<QRectF>() << 7 << 0;
    }

    void fadedArc()
    {
        QFETCH(double, radius);
        QFETCH(double, sweep);
        QFETCH(double, opacity);
        QFETCH(QList<QRectF>, keepOut);
        QFETCH(int, segments);
        QFETCH(int, stroked);
        QCOMPARE(SongEffectsPainter::arcSegmentCount(radius, sweep), segments);
        // Starts at -1, a count no row expects, so a callback that never ran would not pass for an
        // arc with nothing drawn.
        int drawn = -1;
        // The picture itself is dropped; only the number of stroked segments is of interest here.
        render({400, 400}, [&](QPainter &p, const QSizeF &s) {
            drawn = SongEffectsPainter::fadedArc(p, s, QPointF(200, 200), Qt::white, QPen(), radius, 0, sweep, opacity,
                                                 2, keepOut);
        });
        QCOMPARE(drawn, stroked);
    }

    // The strength is half at 0.06 and half again at 0.89, so an effect comes in faster than it
    // goes out. The ease fits 2 x f x f in its first half: 2 x 0.25 x 0.25 = 0.125.
    void effectStrengthAndEase()
    {
        QCOMPARE(SongEffectsPainter::strength(0.0), 0.0);
        QCOMPARE(SongEffectsPainter::strength(0.06), 0.5);
        QCOMPARE(SongEffectsPainter::strength(0.5), 1.0);
        QVERIFY(qFuzzyCompare(SongEffectsPainter::strength(0.89), 0.5));
        QCOMPARE(SongEffectsPainter::ease(0.25), 0.125);
        QCOMPARE(SongEffectsPainter::ease(0.5), 0.5);
        QCOMPARE(SongEffectsPainter::ease(1.0), 1.0);
    }

    void songEffectsDrawOnlyDuringTheirLife()
    {
        // Draws one bloom that starts at 10 and lives for 2, so its fraction f is (now - 10) / 2.
        // Only the time differs between the calls.
        const auto bloom = [](double now) {
            SongEffectsPainter::Effect effect;
            effect.kind = SongEffectsPainter::Kind::Blooms;
            effect.start = 10;
            effect.life = 2;
            effect.centre = QPointF(200, 200);
            effect.radius = 60;
            return render({400, 400}, [&](QPainter &p, const QSizeF &s) {
                SongEffectsPainter::paint(p, s, now, {effect}, Gold, {});
            });
        };
        // Looks at every second pixel in both directions. The count is used only as zero or more
        // than zero, not as an area.
        const auto drawnPixels = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    count += qAlpha(image.pixel(x, y)) > 0;
            return count;
        };
        QCOMPARE(drawnPixels(bloom(9.9)), 0);  // not yet
        QVERIFY(drawnPixels(bloom(10.5)) > 0); // f 0.25
        QCOMPARE(drawnPixels(bloom(12.0)), 0); // f 1: over

        // A needle at f 0: head and tail at the start, nothing visible.
        SongEffectsPainter::Effect needle;
        needle.kind = SongEffectsPainter::Kind::Needles;
        needle.start = 0;
        needle.life = 1;
        needle.centre = QPointF(200, 200);
        needle.radius = 100;
        needle.startAngle = 0;
        // Half a turn from angle 0 leads from (300, 200) round to (100, 200), so the start and the
        // end of the path can be told apart by one pixel each.
        needle.endAngle = std::numbers::pi;
        const QImage start = render({400, 400}, [&](QPainter &p, const QSizeF &s) {
            SongEffectsPainter::paint(p, s, 0.0, {needle}, Gold, {});
        });
        QCOMPARE(drawnPixels(start), 0);
        // At f 0.9 the head stands at the end angle: the white dot is at (100, 200).
        const QImage late = render({400, 400}, [&](QPainter &p, const QSizeF &s) {
            SongEffectsPainter::paint(p, s, 0.9, {needle}, Gold, {});
        });
        QVERIFY(qAlpha(late.pixel(100, 200)) > 0);
        // This pixel is where the needle began. It has to be clear again, which shows that the
        // tail follows the head and no full arc is left behind.
        QCOMPARE(qAlpha(late.pixel(300, 200)), 0);
        // The map form the layer hands over.
        const SongEffectsPainter::Effect read = SongEffectsPainter::effectFrom(
            {{QStringLiteral("kind"), QStringLiteral("needles")}, {QStringLiteral("start"), 1.5},
             {QStringLiteral("life"), 3}, {QStringLiteral("x"), 10}, {QStringLiteral("y"), 20},
             {QStringLiteral("radius"), 40}, {QStringLiteral("startAngle"), 0.5}, {QStringLiteral("endAngle"), 2}});
        QCOMPARE(read.kind, SongEffectsPainter::Kind::Needles);
        QCOMPARE(read.centre, QPointF(10, 20));
        // The map holds whole numbers for some of the fields, here 2, and they have to arrive as
        // doubles.
        QCOMPARE(read.endAngle, 2.0);
    }

    void seekTrackDrawsProgressAndKnob()
    {
        // 200 x 16, emphasis 0: t = 4, x0 = 2, x1 = 198; knob radius 4.5 with an inner 3.
        const auto track = [](double value, double emphasis, bool loading, std::optional<double> hover) {
            return render({200, 16}, [&](QPainter &p, const QSizeF &s) {
                SeekTrackPainter::paint(p, s, value, emphasis, loading, hover);
            });
        };
        // The hover at 0.8 would reach x 2 + 0.8 x 196 = 158.8. The pixel at 150 lies inside that
        // stretch, so finding the base colour there proves that the hover is not drawn.
        const QImage start = track(0, 0, false, 0.8);
        QVERIFY_COLOUR(at(start, 2, 8), Gold);  // the knob at x0
        QVERIFY_COLOUR(at(start, 100, 8), Base); // no progress line
        QVERIFY_COLOUR(at(start, 150, 8), Base); // no hover line without emphasis

        const QImage half = track(0.5, 0, false, std::nullopt);
        QVERIFY_COLOUR(at(half, 100, 8), Gold);                           // the knob at g = 100
        QVERIFY(!near(at(half, 60, 8), Base, 20));                        // progress
        QVERIFY_COLOUR(at(half, 150, 8), Base);                           // the rest
        QVERIFY_COLOUR(at(track(0.5, 0, true, std::nullopt), 100, 8), QColor(0x7E, 0x7A, 0x70)); // grey while loading

        // Full emphasis: the hover preview tints the base towards gold; the knob grows to 8.
        const QImage hovered = track(0.2, 1, false, 0.9);
        const QColor preview = at(hovered, 150, 8);
        QVERIFY(!near(preview, Base, 4));
        // Gold has much less blue than the base, 0x56 against 0xD5, so a drop in blue shows that
        // the tint goes the right way.
        QVERIFY(preview.blue() < Base.blue());
        // t = 6: x0 = 3, x1 = 197, g = 41.8; the white ring lies between radius 6.5 and 8.
        QVERIFY(at(hovered, 42, 1).alpha() > 200); // 7 above the centre: inside radius 8
        // The same point with the knob at rest: row 1 is about 7 above the centre, outside the
        // radius of 4.5, so nothing may be there.
        QCOMPARE(at(track(0.2, 0, false, std::nullopt), 40, 1).alpha(), 0); // radius 4.5 at rest
        QVERIFY_COLOUR(at(hovered, 42, 8), Gold);
    }

    // A tick's fill is value x 12 - tick, held between 0 and 1. For 0.25 that is 3 - 2 = 1 on tick
    // 2, and for 3.25 / 12 it is 3.25 - 3 = 0.25 on tick 3.
    void volumeTicksFillUpToTheValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("tick");
        QTest::addColumn<double>("fill");
        QTest::newRow("half: tick 5 full") << 0.5 << 5 << 1.0;
        QTest::newRow("half: tick 6 empty") << 0.5 << 6 << 0.0;
        QTest::newRow("half: tick 11 empty") << 0.5 << 11 << 0.0;
        QTest::newRow("part of a tick") << 0.25 << 2 << 1.0;
        QTest::newRow("a quarter tick") << (3.25 / 12) << 3 << 0.25;
        QTest::newRow("zero") << 0.0 << 0 << 0.0;
        QTest::newRow("full") << 1.0 << 11 << 1.0;
    }

    void volumeTicksFillUpToTheValue()
    {
        QFETCH(double, value);
        QFETCH(int, tick);
        QFETCH(double, fill);
        // An absolute tolerance, since several rows expect 0 and a relative one leaves no room
        // there.
        QVERIFY(qAbs(VolumeTicksPainter::tickFill(value, tick) - fill) < 1e-9);
    }

    void volumeTicksColourAndHover()
    {
        // 88 x 26: ticks every 8 px, from y 23 upwards; the first is 4 high, the last 17.
        const QColor red(0xE0, 0x47, 0x3F);
        const QImage half = render({88, 26}, [&](QPainter &p, const QSizeF &s) {
            VolumeTicksPainter::paint(p, s, 0.5, red, false);
        });
        // Row 20 lies within even the shortest tick, which covers y 19 to 23, so the colour can be
        // read on any tick at this height.
        QVERIFY_COLOUR(at(half, 40, 20), red);  // tick 5, full
        QVERIFY_COLOUR(at(half, 48, 20), Base); // tick 6, base colour
        QCOMPARE(at(half, 0, 3).alpha(), 0);    // the first tick is short
        QVERIFY(at(half, 87, 8).alpha() > 0);   // the last reaches y 6
        const QImage hovered = render({88, 26}, [&](QPainter &p, const QSizeF &s) {
            VolumeTicksPainter::paint(p, s, 0.5, red, true);
        });
        // Hovering lifts the top of the last tick from 23 - 17 = 6 to about 23 - 20 = 3, so row 4
        // is covered only while hovered.
        QVERIFY(at(hovered, 87, 4).alpha() > 0); // 17 x 1.18 = 20 high
        QCOMPARE(at(half, 87, 3).alpha(), 0);
    }

    void popoverArrowPointsDown()
    {
        // The arrow is wide at the top and narrows downwards, so the bottom corners stay clear.
        // Pointing up, it would fill them.
        const QImage arrow = render({16, 8}, [](QPainter &p, const QSizeF &s) { PopoverArrowPainter::paint(p, s); });
        QVERIFY_COLOUR(at(arrow, 8, 2), QColor(0xFC, 0xF9, 0xF4));
        QCOMPARE(at(arrow, 1, 7).alpha(), 0);
        QCOMPARE(at(arrow, 14, 7).alpha(), 0);
    }

    void metersFillFromTheBottom()
    {
        // Line meter 5 x 100 at progress 0.3: the lower 30 px tinted, the rest white at 0.12.
        const QColor accent(0x40, 0x80, 0xF0);
        // The filled part covers y 70 to 100, so row 97 is tinted and row 50 is not. White at 0.12
        // has an alpha of 0.12 x 255 = 30.6, rounded to 31.
        const QImage meter = render({5, 100}, [&](QPainter &p, const QSizeF &s) { LineMeterPainter::paint(p, s, 0.3, accent); });
        QVERIFY_COLOUR(at(meter, 2, 50), QColor(255, 255, 255, 31));
        const QColor low = at(meter, 2, 97);
        QVERIFY(low.alpha() == 255 && low.red() < 0x90);
        // With progress 0 the bottom row has to look just like the unfilled part, with no
        // remainder of the tint.
        QCOMPARE(at(render({5, 100}, [&](QPainter &p, const QSizeF &s) { LineMeterPainter::paint(p, s, 0, accent); }), 2, 97),
                 at(meter, 2, 50));

        // Countdown ring 18 x 18: radius 7.5 round (9, 9); half progress paints the right half.
        const QImage ring = render({18, 18}, [&](QPainter &p, const QSizeF &s) { CountdownRingPainter::paint(p, s, 0.5, accent); });
        // Both pixels lie on the ring, 7.5 to either side of the centre at 9. The left one may
        // show only the faint track.
        QVERIFY_COLOUR(at(ring, 16, 9), accent);
        QVERIFY(at(ring, 1, 9).alpha() < 80);
    }

    void barsFollowTheirPhase()
    {
        // A bar at rest has a fixed level, whatever its index and phase: 0.15 for the instrumental
        // bars and 0.25 for the equaliser.
        QCOMPARE(InstrumentalBarsPainter::level(3, 0.4, false), 0.15);
        QCOMPARE(EqualizerPainter::level(2, 0.4, false), 0.25);
        QVERIFY(qAbs(InstrumentalBarsPainter::level(0, 0.125, true) - 1.0) < 1e-9); // sin(pi / 2)
        QVERIFY(qAbs(EqualizerPainter::level(0, 0.125, true) - 1.0) < 1e-9);
        // The lowest level of a playing bar is 0.35, still above the resting 0.25. Bar 0 goes
        // through two full waves while the phase runs from 0 to 1, so 0.375 is the bottom of the
        // first.
        QVERIFY(qAbs(EqualizerPainter::level(0, 0.375, true) - 0.35) < 1e-9); // sin(3 pi / 2)

        // Resting bars: equaliser 18 x 14, bar 0 at x 1.5 up to 14 - 1.5 - 0.25 x 11.
        const QImage eq = render({18, 14}, [](QPainter &p, const QSizeF &s) { EqualizerPainter::paint(p, s, 0, false, Gold); });
        // The resting bar ends at y 14 - 1.5 - 2.75 = 9.75, so row 11 is inside it and row 4 is
        // above it.
        QVERIFY_COLOUR(at(eq, 1, 11), Gold);
        QCOMPARE(at(eq, 1, 4).alpha(), 0);
        const QImage bars = render({85, 40}, [](QPainter &p, const QSizeF &s) {
            InstrumentalBarsPainter::paint(p, s, 0, Gold, false);
        });
        // Bar width 10, bar 1 from x 17; (0.22 + 0.78 x 0.15) x 40 = 13.5 high.
        QVERIFY(at(bars, 22, 38).alpha() > 0);
        // The bars stand on the bottom edge: 40 - 13.5 = 26.5 is the top of this one, so row 38 is
        // filled and row 20 is clear.
        QCOMPARE(at(bars, 22, 20).alpha(), 0);
        QCOMPARE(at(bars, 13, 38).alpha(), 0); // the gap between bars
    }

    void waveformStrokeAndColours()
    {
        // With 480 / 96 = 5 px for each bar the stroke is 2.8. With 480 / 400 = 1.2 px it does not
        // shrink in proportion, to about 0.67, but stays at 2.0.
        QCOMPARE(WaveformPainter::strokeWidth(480, 96), 2.8);
        QCOMPARE(WaveformPainter::strokeWidth(480, 400), 2.0);
        const QColor accent(0x40, 0x80, 0xF0);
        // Played bars are white at the play position and most tinted at the start.
        const QColor first = WaveformPainter::barColour(0, 10, 0.5, std::nullopt, accent, false);
        const QColor last = WaveformPainter::barColour(4, 10, 0.5, std::nullopt, accent, false);
        // The accent has little red, 0x40, so less red means more tint. Bar 0 is further from the
        // play position than bar 4.
        QVERIFY(first.red() < last.red());
        // A bar counts by its middle: bar 4 of 10 stands at 4.5 / 10 = 0.45, exactly the play
        // position here, and is therefore pure white.
        QVERIFY_COLOUR(WaveformPainter::barColour(4, 10, 0.45, std::nullopt, accent, false), QColor(Qt::white));
        // With the play position at 0.5 and the hover at 0.7, bar 6 at 0.65 lies between them and
        // gets 0.5, while bar 8 at 0.85 lies beyond both and gets 0.26.
        QVERIFY(qAbs(WaveformPainter::barColour(6, 10, 0.5, 0.7, accent, false).alphaF() - 0.5f) < 0.01f);
        QVERIFY(qAbs(WaveformPainter::barColour(8, 10, 0.5, 0.7, accent, false).alphaF() - 0.26f) < 0.01f);
        QVERIFY(qAbs(WaveformPainter::barColour(8, 10, 0.5, std::nullopt, accent, true).alphaF() - 0.16f) < 0.01f);
        // The marker line stands at w x m.
        const QImage wave = render({100, 40}, [&](QPainter &p, const QSizeF &s) {
            // The heights are kept at 0.1 so that the bars stay clear of row 2, where only the
            // marker at 100 x 0.73 = 73 can be seen.
            WaveformPainter::paint(p, s, QList<double>(10, 0.1), 0.2, 0.73, accent, false);
        });
        QVERIFY_COLOUR(at(wave, 73, 2), QColor(Qt::white));
        QCOMPARE(at(wave, 70, 2).alpha(), 0);
    }

    void volumeTrackAndRecord()
    {
        const QColor accent(0x40, 0x80, 0xF0);
        // 100 x 22, not hovered: t 5, g = 95 v + 2.5; no knob.
        const QImage track = render({100, 22}, [&](QPainter &p, const QSizeF &s) { VolumeTrackPainter::paint(p, s, 0.5, false, accent); });
        // At 0.5 the filled part ends at 95 x 0.5 + 2.5 = 50, so x 45 carries the accent and x 80
        // the plain track.
        QVERIFY(at(track, 45, 11).blue() > at(track, 45, 11).red());
        QVERIFY_COLOUR(at(track, 80, 11), QColor(255, 255, 255, 56));
        // The track is 5 high round y 11, so row 4 is above it. The same pixel is read again
        // below, where the knob has to cover it.
        QCOMPARE(at(track, 50, 4).alpha(), 0);
        const QImage knob = render({100, 22}, [&](QPainter &p, const QSizeF &s) { VolumeTrackPainter::paint(p, s, 0.5, true, accent); });
        QCOMPARE(at(knob, 50, 4), QColor(Qt::white)); // radius 8 round (50, 11)

        const QImage record = render({200, 200}, [](QPainter &p, const QSizeF &s) { RecordBodyPainter::paint(p, s); });
        QVERIFY_COLOUR(at(record, 100, 100), QColor(0x12, 0x10, 0x16));
        // The corner is about 138 from the centre, outside the disc of radius 100.
        QCOMPARE(at(record, 2, 2).alpha(), 0);
        const QImage sheen = render({200, 200}, [](QPainter &p, const QSizeF &s) { RecordSheenPainter::paint(p, s); });
        // The first highlight sits 0.12 of a turn clockwise from the x axis (43 degrees, below right).
        const double angle = 0.12 * 2 * std::numbers::pi;
        const QColor lit = at(sheen, int(100 + 60 * std::cos(angle)), int(100 + 60 * std::sin(angle)));
        QVERIFY(lit.alpha() > 0x18);
        // Beyond 0.74 of the turn it is clear.
        const double clear = 0.85 * 2 * std::numbers::pi;
        QCOMPARE(at(sheen, int(100 + 60 * std::cos(clear)), int(100 + 60 * std::sin(clear))).alpha(), 0);
    }

    void paintersRepaintOnlyWhenAnInputChanges()
    {
        SeekTrackPainter seek;
        seek.setValue(0.5);
        // The count is taken after the first change and later checks compare against it, so they
        // do not depend on how many repaints came before.
        const int afterValue = seek.repaintRequests();
        seek.setValue(0.5);
        // A negative fraction stands for no hover, which is already the state of a new painter, so
        // nothing changes.
        seek.setHoverFraction(-1);
        QCOMPARE(seek.repaintRequests(), afterValue);
        seek.setHoverFraction(0.3);
        seek.setValue(std::nan(""));
        seek.setValue(std::nan(""));
        // The hover is one request and each NaN is another. NaN is unequal to itself, so setting
        // it a second time counts as a change again.
        QCOMPARE(seek.repaintRequests(), afterValue + 3);

        VolumeTicksPainter ticks;
        ticks.setLevelColour(Qt::red); // follows the value: no repaint of its own
        QCOMPARE(ticks.repaintRequests(), 0);
        ticks.setHovered(true);
        QCOMPARE(ticks.repaintRequests(), 1);

        WaveformPainter wave;
        wave.setHeights({0.1, 0.2});
        wave.setHeights({0.1, 0.2});
        wave.setAccent(QColor(Qt::red));
        wave.setAccent(QColor(Qt::red));
        // One request for the heights and one for the accent. The second list is a different
        // object with the same numbers, so the comparison has to go by content.
        QCOMPARE(wave.repaintRequests(), 2);

        SongEffectsPainter effects;
        effects.setTime(1.0);
        effects.setTime(1.5);
        effects.setKeepOut({QRectF(0, 0, 10, 10)});
        effects.setKeepOut({QRectF(0, 0, 10, 10)});
        // Two for the two times and one for the kept-out rectangles, whose second, equal list asks
        // for nothing.
        QCOMPARE(effects.repaintRequests(), 3);
    }
};

QTEST_MAIN(NowPlayingPaintersTest)
#include "now_playing_painters_test.moc"
