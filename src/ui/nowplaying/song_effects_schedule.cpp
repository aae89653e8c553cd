/*
 * Times and places short-lived effects over a layer for the current song. A new song id draws a
 * kind and starts a one-shot timer; each firing may add a burst and then arms the next wait.
 * Placement scores a fixed set of candidate arcs or centres by how much of each lies in free
 * space, adds some chance and keeps the best. Effects carry start times in layer time, which
 * animation ticks advance; the tick that leaves no effects also stops that clock. Nothing is
 * scheduled before a clock is attached and a song id has been seen.
 */
#include "ui/nowplaying/song_effects_schedule.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

#include <QRandomGenerator>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A point counts as free only above this clearance from the keep-out rectangles; blooms are tested
// against it as well as needles.
constexpr double NeedleClearance = 0.5;

bool inside(const QPointF &point, const QSizeF &size)
{
    return point.x() >= 0 && point.x() <= size.width() && point.y() >= 0 && point.y() <= size.height();
}

bool clear(const QPointF &point, const QList<QRectF> &keepOut)
{
    return SongEffectsPainter::panelClearance(point, keepOut) > NeedleClearance;
}

// Gives 0 or 1 with even chances: 0.49 floors to 0, 0.5 to 1. The clamp keeps a source that
// returns exactly 1.0 from yielding 2.
double wholeBelowTwo(const SongEffectsSchedule::RandomSource &random)
{
    return std::floor(std::clamp(random(), 0.0, 0.999999) * 2);
}

QVariantMap mapOf(const SongEffectsPainter::Effect &effect)
{
    return {
        {QStringLiteral("kind"), effect.kind == SongEffectsPainter::Kind::Needles ? QStringLiteral("needles") : QStringLiteral("blooms")},
        {QStringLiteral("start"), effect.start},
        {QStringLiteral("life"), effect.life},
        {QStringLiteral("x"), effect.centre.x()},
        {QStringLiteral("y"), effect.centre.y()},
        {QStringLiteral("radius"), effect.radius},
        {QStringLiteral("startAngle"), effect.startAngle},
        {QStringLiteral("endAngle"), effect.endAngle},
    };
}

} // namespace

SongEffectsSchedule::SongEffectsSchedule(QObject *parent)
    : QObject(parent)
    , m_random([] { return QRandomGenerator::global()->generateDouble(); })
{
}

// Attaches at once, so this form works without componentComplete().
SongEffectsSchedule::SongEffectsSchedule(Clock &clock, AnimationClock &animationClock, RandomSource random, QObject *parent)
    : QObject(parent)
    , m_random(std::move(random))
{
    attach(clock, &animationClock);
}

// Both calls leave nothing behind that could call into a destroyed object. The clock is held by
// plain pointer, so it must outlive a pending timer.
SongEffectsSchedule::~SongEffectsSchedule()
{
    cancelTimer();
    stopLayerClock();
}

void SongEffectsSchedule::componentComplete()
{
    KitContext *kit = KitContext::of(this);
    attach(KitContext::clockOf(this), kit ? kit->environment().animationClock() : nullptr);
}

void SongEffectsSchedule::attach(Clock &clock, AnimationClock *animationClock)
{
    m_clock = &clock;
    m_animationClock = animationClock;
    m_complete = true;
    // An id set while the component was still being built was only stored; its kind is drawn now.
    // An empty id waits for setSongId().
    if (!m_songSeen && !m_songId.isEmpty())
        chooseKind();
}

void SongEffectsSchedule::setSongId(const QString &id)
{
    // The same id is ignored only once a kind has been drawn, so a first call with an empty id
    // still draws one, without songIdChanged.
    if (id == m_songId && m_songSeen)
        return;
    const bool changed = id != m_songId;
    m_songId = id;
    if (changed)
        Q_EMIT songIdChanged();
    if (m_complete)
        chooseKind();
}

void SongEffectsSchedule::chooseKind()
{
    const bool songChange = m_songSeen;
    m_songSeen = true;
    m_kind = wholeBelowTwo([this] { return random(); }) == 0 ? Kind::Needles : Kind::Blooms;
    Q_EMIT kindChanged();
    // Effects of the previous song go at once. The layer clock is left running, and its next tick
    // stops it if the list is still empty.
    if (songChange && !m_effects.isEmpty()) {
        m_effects.clear();
        Q_EMIT effectsChanged();
    }
    // Replaces any wait left from the previous song with the short first one.
    schedule(true);
}

// Disabling stops further bursts, but effects already live play out. Before the first song only
// the flag is kept, which schedule() reads later.
void SongEffectsSchedule::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    if (!m_complete || !m_songSeen)
        return;
    if (enabled)
        schedule(true);
    else
        cancelTimer();
}

// Neither the timer nor the live effects are touched; fire() reads the flag when the next burst is
// due.
void SongEffectsSchedule::setUserActive(bool active)
{
    if (active == m_userActive)
        return;
    m_userActive = active;
    Q_EMIT userActiveChanged();
}

void SongEffectsSchedule::setLayerSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT layerSizeChanged();
}

// Like the layer size, the rectangles count from the next burst on; live effects keep their
// places.
void SongEffectsSchedule::setKeepOut(const QList<QRectF> &rectangles)
{
    if (rectangles == m_keepOut)
        return;
    m_keepOut = rectangles;
    Q_EMIT keepOutChanged();
}

QString SongEffectsSchedule::kindName() const
{
    return m_kind == Kind::Needles ? QStringLiteral("SongFxKind.needles") : QStringLiteral("SongFxKind.blooms");
}

QVariantList SongEffectsSchedule::effectMaps() const
{
    QVariantList maps;
    maps.reserve(m_effects.size());
    for (const Effect &effect : m_effects)
        maps.append(mapOf(effect));
    return maps;
}

// An empty source counts as a steady 0.0, which draws needles and the shortest waits.
double SongEffectsSchedule::random()
{
    return m_random ? m_random() : 0.0;
}

void SongEffectsSchedule::schedule(bool first)
{
    // Cancelling first keeps at most one timer pending, and also drops the old one when the
    // schedule is disabled.
    cancelTimer();
    if (!m_enabled || !m_clock)
        return;
    const double r = random();
    // With r = 0.5 the first wait is 1.7 s, a later one 10.1 s for needles or 4.4 s for blooms.
    const double seconds = first ? r + 1.2 : m_kind == Kind::Needles ? 9.4 + 1.4 * r : 3.6 + 1.6 * r;
    m_pendingWaitMs = std::llround(seconds * 1000);
    m_timer = m_clock->singleShot(m_pendingWaitMs, this, [this] {
        // The timer is spent, so its id is cleared before fire() arms the next one; otherwise
        // schedule() would cancel an id that has already gone off.
        m_timer = 0;
        fire();
    });
}

void SongEffectsSchedule::cancelTimer()
{
    if (m_timer && m_clock)
        m_clock->cancel(m_timer);
    m_timer = 0;
}

void SongEffectsSchedule::fire()
{
    if (!m_enabled)
        return;
    // The schedule goes on while the user is away; only the drawing rests.
    if (m_userActive)
        spawnBurst();
    schedule(false);
}

void SongEffectsSchedule::spawnBurst()
{
    // Written as negated tests so that NaN is refused too. A default QSizeF is -1 by -1, so no
    // burst comes before a size is set.
    if (!(m_size.width() > 0) || !(m_size.height() > 0))
        return;
    if (!m_clockRunning)
        startLayerClock();
    const double now = time();
    const RandomSource source = [this] { return random(); };
    const QList<Effect> spawned = m_kind == Kind::Needles ? spawnNeedles(m_size, m_keepOut, now, source)
                                                          : spawnBlooms(m_size, m_keepOut, now, source);
    // Needles can come back empty when no arc has enough free space. The clock then stops unless
    // earlier effects still need it.
    if (spawned.isEmpty()) {
        if (m_effects.isEmpty())
            stopLayerClock();
        return;
    }
    m_effects += spawned;
    Q_EMIT effectsChanged();
}

void SongEffectsSchedule::startLayerClock()
{
    // The time so far folds into the base, so a new run starts from where the last one ended.
    m_timeBase += m_elapsed;
    m_elapsed = 0;
    m_clockRunning = true;
    if (m_animationClock)
        m_animationClock->addListener(this);
    Q_EMIT timeChanged();
}

// Does nothing when already stopped, so the destructor can call it in any state.
void SongEffectsSchedule::stopLayerClock()
{
    if (!m_clockRunning)
        return;
    m_timeBase += m_elapsed;
    m_elapsed = 0;
    m_clockRunning = false;
    if (m_animationClock)
        m_animationClock->removeListener(this);
    Q_EMIT timeChanged();
}

void SongEffectsSchedule::animationTick(double dtSeconds)
{
    // Each step is rounded to whole microseconds: 1/60 s adds 0.016667.
    m_elapsed += std::llround(dtSeconds * 1e6) / 1e6;
    const double now = time();
    const qsizetype before = m_effects.size();
    // An effect whose staggered start is still ahead has a negative age and stays. One with start
    // 10 and life 3.4 goes once the time reaches 13.4.
    m_effects.removeIf([now](const Effect &effect) { return now - effect.start >= effect.life; });
    if (m_effects.size() != before)
        Q_EMIT effectsChanged();
    Q_EMIT timeChanged();
    if (m_effects.isEmpty())
        stopLayerClock();
}

// The circle's centre lies 0.9 chord lengths from the chord's middle, on the side away from the
// layer's centre, so the short arc bows toward the layer's centre. For (0,0) to (100,0) on a 100
// by 100 layer the centre is (50,-90), the radius about 103, and the arc dips to about y = 13. The
// points must differ, since the chord's length is a divisor.
SongEffectsSchedule::Effect SongEffectsSchedule::arcThrough(const QPointF &a, const QPointF &b, const QSizeF &size)
{
    const QPointF middle = (a + b) / 2;
    const double chord = std::hypot(b.x() - a.x(), b.y() - a.y());
    QPointF normal(-(b.y() - a.y()) / chord, (b.x() - a.x()) / chord);
    const QPointF centreOfLayer(size.width() / 2, size.height() / 2);
    const QPointF towardCentre = centreOfLayer - middle;
    if (normal.x() * towardCentre.x() + normal.y() * towardCentre.y() > 0)
        normal = -normal;
    Effect arc;
    arc.kind = Kind::Needles;
    arc.centre = middle + 0.9 * chord * normal;
    arc.radius = std::hypot(a.x() - arc.centre.x(), a.y() - arc.centre.y());
    arc.startAngle = std::atan2(a.y() - arc.centre.y(), a.x() - arc.centre.x());
    arc.endAngle = std::atan2(b.y() - arc.centre.y(), b.x() - arc.centre.x());
    // atan2 jumps at half a turn, so the end angle may need a full turn added or taken to follow
    // the short arc: 3.0 to -3.0 becomes 3.0 to about 3.28.
    if (arc.endAngle - arc.startAngle > M_PI)
        arc.endAngle -= 2 * M_PI;
    else if (arc.startAngle - arc.endAngle > M_PI)
        arc.endAngle += 2 * M_PI;
    return arc;
}

// Random draws come in a fixed order: one per chord, one for the number wanted, then start and
// life for each needle. Reordering them changes what a given source produces.
QList<SongEffectsSchedule::Effect> SongEffectsSchedule::spawnNeedles(const QSizeF &size, const QList<QRectF> &keepOut,
                                                                     double now, const RandomSource &random)
{
    const double w = size.width();
    const double h = size.height();
    const std::pair<QPointF, QPointF> chords[] = {
        {{0.56 * w, -60}, {1.06 * w, 0.26 * h}},
        {{-120, 0.9 * h}, {w + 120, 0.88 * h}},
        {{1.08 * w, 1.07 * h}, {0.74 * w, 0.79 * h}},
        {{-110, 0.21 * h}, {0.32 * w, -80}},
        {{-110, 0.79 * h}, {0.33 * w, 1.07 * h}},
        {{-100, 0.08 * h}, {0.62 * w, -70}},
        {{0.18 * w, h + 90}, {0.82 * w, h + 90}},
        {{1.07 * w, 0.5 * h}, {0.62 * w, h + 90}},
        {{-90, 0.45 * h}, {0.22 * w, h + 90}},
    };
    struct Scored {
        Effect arc;
        double score;
    };
    QList<Scored> scored;
    for (const auto &[a, b] : chords) {
        const Effect arc = arcThrough(a, b, size);
        int good = 0;
        // Samples 25 points, both ends included. Points outside the layer count against the arc,
        // so one that barely crosses it scores low.
        for (int i = 0; i < 25; ++i) {
            const double angle = arc.startAngle + (arc.endAngle - arc.startAngle) * i / 24.0;
            const QPointF point = arc.centre + arc.radius * QPointF(std::cos(angle), std::sin(angle));
            if (inside(point, size) && clear(point, keepOut))
                ++good;
        }
        scored.append({arc, good / 25.0 + 0.25 * random()});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &x, const Scored &y) { return x.score > y.score; });
    // With draws below 1, an arc with 2 free points of 25 is always dropped (0.08 plus less than
    // 0.25), while one with 9 (0.36) always stays.
    scored.removeIf([](const Scored &entry) { return entry.score < 0.35; });

    // Three or four needles, or fewer if fewer arcs are left.
    const int wanted = std::min<int>(3 + int(wholeBelowTwo(random)), int(scored.size()));
    QList<Effect> needles;
    for (int m = 0; m < wanted; ++m) {
        Effect needle = scored.at(m).arc;
        // Starts are staggered: the third needle begins 0.7 to 1.0 s after now.
        needle.start = now + 0.35 * m + 0.3 * random();
        needle.life = 7.5 + 1.5 * random();
        needles.append(needle);
    }
    return needles;
}

QList<SongEffectsSchedule::Effect> SongEffectsSchedule::spawnBlooms(const QSizeF &size, const QList<QRectF> &keepOut,
                                                                    double now, const RandomSource &random)
{
    const double w = size.width();
    const double h = size.height();
    const double shorter = std::min(w, h);
    const QPointF centres[] = {{w, 0}, {w, h}, {0, h}, {0, 0}, {w / 2, h}};
    struct Scored {
        QPointF centre;
        double score;
    };
    QList<Scored> scored;
    for (const QPointF &centre : centres) {
        int taken = 0;
        int good = 0;
        // Looks at a ring of points 10 degrees apart. Only those inside the layer are judged,
        // because much of a ring around a corner or edge lies outside and would drag every score
        // down.
        for (int step = 0; step < 36; ++step) {
            const double angle = step * 10.0 * M_PI / 180.0;
            const QPointF point = centre + 0.3 * shorter * QPointF(std::cos(angle), std::sin(angle));
            if (!inside(point, size))
                continue;
            ++taken;
            if (clear(point, keepOut))
                ++good;
        }
        scored.append({centre, (taken ? double(good) / taken : 0.0) + 0.3 * random()});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &x, const Scored &y) { return x.score > y.score; });

    // Blooms have no minimum score, so all five centres remain and the two or three wanted are
    // always there.
    const int wanted = 2 + int(wholeBelowTwo(random));
    QList<Effect> blooms;
    for (int m = 0; m < wanted; ++m) {
        Effect bloom;
        bloom.kind = Kind::Blooms;
        bloom.centre = scored.at(m).centre;
        bloom.start = now + 0.18 * m;
        bloom.life = 3.4;
        // On a layer whose shorter side is 1000, the radius falls between 300 and 460.
        bloom.radius = shorter * (0.3 + 0.16 * random());
        blooms.append(bloom);
    }
    return blooms;
}
