// The aurora program's inputs, the running rule and the glass registry, without a window.

#include "support/manual_clock.h"
#include "ui/kit/aurora/ambient_background_state.h"
#include "ui/kit/aurora/ambient_strand_table.h"
#include "ui/kit/aurora/ambient_strands_painter.h"
#include "ui/kit/aurora/aurora_program.h"
#include "ui/kit/aurora/aurora_uniforms.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"
#include "ui/kit/motion/animation_clock.h"
#include "ui/kit/theme/app_theme.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Builds a list in which rectangles and radii differ from entry to entry, so a swapped slot or a
// mixed-up edge shows in a comparison. Entry 2, for example, is at (20, 40), 102 by 52, with
// radius 20.
QList<GlassRect> panels(int count)
{
    QList<GlassRect> rects;
    for (int i = 0; i < count; ++i)
        rects << GlassRect{QRectF(10 * i, 20 * i, 100 + i, 50 + i), 18.0 + i};
    return rects;
}

bool loadProgram(AuroraProgram &program)
{
    // The load finishes later, through the event loop, so its result is not checked here. The wait
    // below keeps the loop turning and gives false after five seconds, which callers must check.
    program.load();
    return QTest::qWaitFor([&program] { return program.isLoaded(); }, 5000);
}

// Drops the const of the themeById() result because the setTheme() calls below are handed a plain
// pointer. The tests only pass the pointer on and must change nothing through it.
AppTheme *theme(const QString &id)
{
    return const_cast<AppTheme *>(themeById(id));
}

} // namespace

// Checks the numbers behind the background with no window. Each test function, and each data row,
// gets its own kit, while the clock is shared by the whole run. Tests must therefore compare times
// with each other and not with a fixed clock reading.
class AuroraUniformsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh kit for every test, its timers on the manual clock.
    void init()
    {
        m_kit = std::make_unique<KitContext>();
        m_kit->environment().setClock(m_clock);
    }
    // Runs after the test function has returned, so background states built on the kit as locals
    // are already gone when it is destroyed.
    void cleanup() { m_kit.reset(); }

    // The weights are one strength per blob, six in all: "soft" keeps only the first and the last,
    // "classic" none.
    void themeValues_data()
    {
        QTest::addColumn<QString>("themeId");
        QTest::addColumn<float>("ribbons");
        QTest::addColumn<QList<float>>("weights");
        QTest::newRow("daybreak") << "daybreak" << 1.0f << QList<float>{0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.45f};
        QTest::newRow("soft") << "soft" << 0.0f << QList<float>{0.85f, 0, 0, 0, 0, 0.45f};
        QTest::newRow("classic") << "classic" << 0.0f << QList<float>{0, 0, 0, 0, 0, 0};
    }
    void themeValues()
    {
        QFETCH(QString, themeId);
        QFETCH(float, ribbons);
        QFETCH(QList<float>, weights);
        const AppTheme &t = *themeById(themeId);
        // The empty list at the end means no glass panels, which is why the count at index 74 must
        // be 0 below.
        const auto v = AuroraUniforms::compute(t, QSizeF(1000, 600), 0.0, 1.0, {});
        QCOMPARE(v[0], 1000.0f);
        QCOMPARE(v[1], 600.0f);
        QCOMPARE(v[4], ribbons);
        QCOMPARE(v[5], 0.0f);
        const QColor base = t.baseColour();
        QCOMPARE(v[6], float(base.redF()));
        QCOMPARE(v[8], float(base.blueF()));
        // From index 30 each blob takes four floats, with x first, the radius third and the weight
        // fourth. Blob 5's weight is thus at 33 + 20 = 53, right before the glass rectangles at
        // 54. Blob 0's radius comes from the longer side: 1000 x 0.62 x 0.44 = 272.8.
        for (int j = 0; j < 6; ++j)
            QCOMPARE(v[33 + 4 * j], weights[j]);
        // Radius: max(w, h) x 0.62 x size.
        QCOMPARE(v[32], float(1000 * 0.62 * 0.44));
        QCOMPARE(v[74], 0.0f);

        // The split also keeps first() from being called on an empty list.
        if (t.palette().isEmpty()) {
            // Deep and fill colours fall back to the base colour.
            for (int at : {9, 12, 27})
                QCOMPARE(v[at], float(base.redF()));
        } else {
            const QColor first = t.palette().first();
            // The deep colour is the first palette colour at 0.78 strength. Blob colours follow
            // from index 12, three floats each, so blob 5 starts at 12 + 15 = 27.
            QCOMPARE(v[9], float(first.redF() * 0.78));
            QCOMPARE(v[12], float(first.redF()));
            // Blob 5 never has a palette colour of its own: the fill colour.
            QCOMPARE(v[27], float(first.redF() * 0.86));
            QCOMPARE(v[29], float(first.blueF() * 0.86));
        }
    }

    void blobsDriftAndWrap()
    {
        const AppTheme &t = *themeById(QStringLiteral("daybreak"));
        const double w = 800;
        // Positions are a fraction of the width in pixels: blob 0 goes from 0.73 x 800 = 584 at
        // the start to 336 at 100 s. The later checks allow a small difference for rounding in the
        // drift.
        QCOMPARE(AuroraUniforms::compute(t, QSizeF(w, 500), 0.0, 1.0, {})[30], float(0.73 * w));
        QVERIFY(qAbs(AuroraUniforms::compute(t, QSizeF(w, 500), 100.0, 1.0, {})[30] - float(0.42 * w)) < 1e-3);
        // Blob 1 drifts right: at 200 s it is past 1 and wraps round to 0.03.
        QVERIFY(qAbs(AuroraUniforms::compute(t, QSizeF(w, 500), 200.0, 1.0, {})[34] - float(0.03 * w)) < 1e-2);
    }

    void glassRectangles_data()
    {
        QTest::addColumn<int>("registered");
        QTest::addColumn<int>("passed");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("six: the first four") << 6 << 4;
    }
    void glassRectangles()
    {
        QFETCH(int, registered);
        QFETCH(int, passed);
        const QList<GlassRect> glass = panels(registered);
        const auto v = AuroraUniforms::compute(*themeById(QStringLiteral("tide")), QSizeF(900, 700), 3.0, 1.0, glass);
        QCOMPARE(v[74], float(passed));
        // Goes over all four slots, not just the filled ones, to prove that unused slots are zero.
        // Slot i has its edges from 54 + 4i and its radius at 70 + i. Panel 1 gives left 10, top
        // 20, right 111, bottom 71 and radius 19.
        for (int i = 0; i < 4; ++i) {
            const bool present = i < passed;
            QCOMPARE(v[54 + 4 * i], present ? float(glass[i].rect.left()) : 0.0f);
            QCOMPARE(v[55 + 4 * i], present ? float(glass[i].rect.top()) : 0.0f);
            QCOMPARE(v[56 + 4 * i], present ? float(glass[i].rect.right()) : 0.0f);
            QCOMPARE(v[57 + 4 * i], present ? float(glass[i].rect.bottom()) : 0.0f);
            QCOMPARE(v[70 + i], present ? float(glass[i].radius) : 0.0f);
        }
        // Packed four a vector, in order.
        const QList<QVector4D> vectors = AuroraUniforms::packed(v);
        // Float n lands in vector n / 4, component n % 4: 54 is 13 x 4 + 2, the z of vector 13.
        // Indexes 0 to 74 leave one place over in 19 vectors, the last w, which must be 0.
        QCOMPARE(vectors.size(), 19);
        QCOMPARE(vectors[13].z(), v[54]);
        QCOMPARE(vectors[18].z(), v[74]);
        QCOMPARE(vectors[18].w(), 0.0f);
    }

    void onlyThePrimaryBackgroundGetsGlass()
    {
        GlassPanelRegistry &registry = m_kit->glassPanels();
        // Only the addresses count: each one identifies a panel to the registry.
        int owners[6];
        for (int i = 0; i < 6; ++i)
            registry.setPanel(&owners[i], panels(6)[i]);
        // Changes take effect for the backgrounds at the end of a frame, so this call must come
        // before the vectors are read.
        registry.frameEnded();

        AmbientBackgroundState preview(*m_kit);
        preview.setTheme(theme(QStringLiteral("daybreak")));
        preview.setWidth(104);
        preview.setHeight(66);
        // Never made primary, so it sees no glass although six panels are registered.
        QCOMPARE(preview.vectors()[18].value<QVector4D>().z(), 0.0f);

        AmbientBackgroundState primary(*m_kit);
        primary.setTheme(theme(QStringLiteral("daybreak")));
        primary.setPrimary(true);
        primary.setWidth(1200);
        primary.setHeight(800);
        // Six are registered, but the program takes four at most.
        QCOMPARE(primary.vectors()[18].value<QVector4D>().z(), 4.0f);

        // A removed panel leaves the background's glass after the next bump.
        for (int i = 0; i < 4; ++i)
            registry.setPanel(&owners[i], std::nullopt);
        registry.frameEnded();
        // Panels 4 and 5 did not fit before and now move up. Nothing was called on the background
        // itself, so it must follow the registry on its own.
        QCOMPARE(primary.vectors()[18].value<QVector4D>().z(), 2.0f);
        // The registry lives in the kit and outlasts this function, so the addresses of local
        // variables are taken out again.
        for (int i = 4; i < 6; ++i)
            registry.setPanel(&owners[i], std::nullopt);
        registry.frameEnded();
    }

    void registryRevisions()
    {
        GlassPanelRegistry registry;
        int a = 0, b = 0, c = 0;
        const GlassRect first{QRectF(0, 0, 10, 10), 20};
        const GlassRect moved{QRectF(5, 0, 10, 10), 20};

        registry.setPanel(&a, first);
        registry.setPanel(&b, first);
        // Setting panels alone does not raise the revision; the frame's end raises it once for
        // both.
        QCOMPARE(registry.revision(), 0);
        registry.frameEnded();
        QCOMPARE(registry.revision(), 1);

        // The same rectangle again: nothing to draw anew.
        registry.setPanel(&a, first);
        registry.frameEnded();
        QCOMPARE(registry.revision(), 1);
        QVERIFY(!registry.isBumpScheduled());

        // A move keeps the slot's place; a new slot goes to the end.
        registry.setPanel(&c, moved);
        // Here c is added before a moves, yet a must stay first. Had the move sent a to the end,
        // the list would read first, moved, moved.
        registry.setPanel(&a, moved);
        registry.frameEnded();
        QCOMPARE(registry.revision(), 2);
        QCOMPARE(registry.panels(), (QList<GlassRect>{moved, first, moved}));

        // Removing twice costs one bump; removing what is not there costs none.
        registry.setPanel(&b, std::nullopt);
        registry.setPanel(&b, std::nullopt);
        registry.frameEnded();
        QCOMPARE(registry.revision(), 3);
        QCOMPARE(registry.panels().size(), 2);
        int unknown = 0;
        registry.setPanel(&unknown, std::nullopt);
        registry.frameEnded();
        QCOMPARE(registry.revision(), 3);
    }

    void runningRule_data()
    {
        QTest::addColumn<bool>("animate");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("running");
        // Counts through all eight combinations, one bit per condition. Bits 3, for example, is
        // animate and active without the program, so it must not run.
        for (int bits = 0; bits < 8; ++bits) {
            const bool animate = bits & 1, active = bits & 2, program = bits & 4;
            QTest::addRow("animate=%d active=%d program=%d", animate, active, program)
                << animate << active << program << (animate && active && program);
        }
    }
    void runningRule()
    {
        QFETCH(bool, animate);
        QFETCH(bool, active);
        QFETCH(bool, program);
        QFETCH(bool, running);
        // The kit is new for every row, so a program loaded in an earlier row cannot leak into one
        // that expects none.
        if (program)
            QVERIFY(loadProgram(m_kit->auroraProgram()));
        m_kit->environment().setUserActive(active);

        AmbientBackgroundState state(*m_kit);
        state.setTheme(theme(QStringLiteral("dusk")));
        state.setWidth(300);
        state.setHeight(200);
        state.setAnimate(animate);
        AnimationClock *clock = m_kit->environment().animationClock();
        QCOMPARE(state.isRunning(), running);
        // A background at rest must not stay registered with the animation clock.
        QCOMPARE(clock->listenerCount(), running ? 1 : 0);

        const double before = state.time();
        m_clock.advance(1000);
        QCOMPARE(state.time() > before, running);
        // Still backgrounds carry a key for their picture; moving ones do not.
        QCOMPARE(state.stillKey().isEmpty(), animate);

        // The rule follows the activity flag both ways.
        m_kit->environment().setUserActive(!active);
        // Flipping the flag stops the one row that ran and starts the row that lacked only
        // activity.
        QCOMPARE(state.isRunning(), animate && !active && program);
    }

    void primaryTimeOutlivesTheView()
    {
        // Without a loaded program the background would not run and its time would stay put.
        QVERIFY(loadProgram(m_kit->auroraProgram()));
        double reached = 0;
        {
            AmbientBackgroundState state(*m_kit);
            state.setTheme(theme(QStringLiteral("daybreak")));
            state.setPrimary(true);
            state.setAnimate(true);
            m_clock.advance(2000);
            reached = state.time();
            // Guards the comparison further down, which would otherwise pass with 0 on both sides.
            QVERIFY(reached > 0);
        }
        // Leaving the block destroyed a running background, which must have taken its listener
        // with it.
        QCOMPARE(m_kit->environment().animationClock()->listenerCount(), 0);
        AmbientBackgroundState again(*m_kit);
        again.setPrimary(true);
        // Becoming primary is enough to pick up the kept time; no theme or animation is set. The
        // values match exactly because this background is not running.
        QCOMPARE(again.time(), reached);
        // A preview keeps its own time at 0.
        AmbientBackgroundState preview(*m_kit);
        QCOMPARE(preview.time(), 0.0);
    }

    void stillKeyFollowsSizeAndTheme()
    {
        AmbientBackgroundState state(*m_kit);
        state.setTheme(theme(QStringLiteral("blush")));
        state.setWidth(0);
        state.setHeight(66);
        // With no width there is nothing to draw, so there is no key.
        QVERIFY(state.stillKey().isEmpty());
        state.setWidth(104);
        const QString small = state.stillKey();
        QVERIFY(small.startsWith(QLatin1String("blush|")));
        state.setWidth(105);
        QVERIFY(state.stillKey() != small);
        state.setWidth(104);
        // The key depends on the present values and not on how they were reached, so a picture
        // cached under it can be found again.
        QCOMPARE(state.stillKey(), small);
        state.setTheme(theme(QStringLiteral("meadow")));
        QVERIFY(state.stillKey() != small);
    }

    void strandTableIsFixed()
    {
        const auto &strands = AmbientStrandTable::strands();
        for (const auto &strand : strands) {
            QVERIFY(strand.x0 >= 0 && strand.x0 < 1);
            QVERIFY(strand.y0 >= -0.05 && strand.y0 < 1.0);
            QVERIFY(strand.size >= 0.3 && strand.size < 0.52);
            QVERIFY(strand.drift >= -0.005 && strand.drift < 0.005);
        }
        // Different strands, not one number repeated.
        QVERIFY(strands[0].x0 != strands[1].x0);
    }

    void ribbonLines_data()
    {
        QTest::addColumn<double>("intensity");
        QTest::addColumn<int>("lines");
        // The count is 34 times the intensity, held between 8 and 34: 0.45 gives 15.3 and so 15,
        // 0.1 gives 3.4 and is raised to 8, and 3.0 is cut to 34.
        QTest::newRow("full") << 1.0 << 34;
        QTest::newRow("lite") << 0.45 << 15;
        QTest::newRow("preview") << 0.5 << 17;
        QTest::newRow("faint") << 0.1 << 8;
        QTest::newRow("strong") << 3.0 << 34;
    }
    void ribbonLines()
    {
        QFETCH(double, intensity);
        QFETCH(int, lines);
        QCOMPARE(AmbientStrandsPainter::ribbonLineCount(intensity), lines);
    }

    void fallbackDrawing()
    {
        const auto render = [](const QString &id) {
            QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
            // Black shows through wherever the painter leaves a gap, so the base colour checks
            // also prove full cover.
            image.fill(Qt::black);
            QPainter painter(&image);
            AmbientStrandsPainter::paint(painter, image.size(), *themeById(id), 0.0, 1.0);
            return image;
        };
        // Classic: the base colour alone.
        const QImage classic = render(QStringLiteral("classic"));
        const QRgb base = themeById(QStringLiteral("classic"))->baseColour().rgb();
        for (int y = 0; y < classic.height(); y += 7) {
            for (int x = 0; x < classic.width(); x += 7)
                QCOMPARE(classic.pixel(x, y), base);
        }
        // Soft: colour fields but no white ribbon lines; daybreak has both.
        const auto brightest = [](const QImage &image) {
            // Looks at every pixel, since a sampling step could miss a ribbon line.
            int best = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    best = std::max(best, qGray(image.pixel(x, y)));
            return best;
        };
        const QImage soft = render(QStringLiteral("soft"));
        QVERIFY(soft.pixel(120, 80) != themeById(QStringLiteral("soft"))->baseColour().rgb());
        // The soft theme's colour fields may only darken its base; anything brighter would be a
        // ribbon line.
        QVERIFY(brightest(soft) <= qGray(themeById(QStringLiteral("soft"))->baseColour().rgb()));
        QVERIFY(brightest(render(QStringLiteral("daybreak"))) > 250);
    }

private:
    // Declared before the kit so that it is destroyed after it, as the kit's environment runs on
    // this clock.
    ManualClock m_clock;
    std::unique_ptr<KitContext> m_kit;
};

QTEST_MAIN(AuroraUniformsTest)
#include "aurora_uniforms_test.moc"
