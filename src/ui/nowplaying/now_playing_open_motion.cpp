/*
 * Turns the wanted and animate inputs into runs of a single animation. The setters schedule
 * decide, which picks a direction and calls run; the animation's values then land in m_value, and
 * its end settles the status. The value itself moves linearly, and curve applies the easing when
 * progress is read. The static drawing functions depend only on their arguments.
 */
#include "ui/nowplaying/now_playing_open_motion.h"

#include "ui/kit/motion/cubic_bezier.h"

#include <QEasingCurve>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Two Bézier segments that meet at (0.166666, 0.4): a steep start, then a long settling. The last
// point must be (1, 1) for the curve to end at full progress.
QEasingCurve emphasizedCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.05, 0), QPointF(0.133333, 0.06), QPointF(0.166666, 0.4));
    curve.addCubicBezierSegment(QPointF(0.208333, 0.82), QPointF(0.25, 1.0), QPointF(1, 1));
    return curve;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QRectF lerpRect(const QRectF &a, const QRectF &b, double t)
{
    return QRectF(QPointF(lerp(a.left(), b.left(), t), lerp(a.top(), b.top(), t)),
                  QPointF(lerp(a.right(), b.right(), t), lerp(a.bottom(), b.bottom(), t)));
}

} // namespace

NowPlayingOpenMotion::NowPlayingOpenMotion(QObject *parent)
    : QObject(parent)
{
    // Linear, so that m_value is also the share of time used, which run needs to work out the
    // rest.
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double next = value.toDouble();
        if (next == m_value)
            return;
        m_value = next;
        Q_EMIT valueChanged();
    });
    connect(&m_animation, &QAbstractAnimation::finished, this, [this] {
        // The final value arrives before finished does, so m_value tells which end was reached.
        setStatus(m_value >= 1 ? Completed : Dismissed);
    });
}

void NowPlayingOpenMotion::setWanted(bool wanted)
{
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    Q_EMIT wantedChanged();
    scheduleDecision();
}

void NowPlayingOpenMotion::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    Q_EMIT animateChanged();
    scheduleDecision();
}

void NowPlayingOpenMotion::scheduleDecision()
{
    // Several input changes in one turn share a single decision, taken with their final values.
    if (m_decisionPending)
        return;
    m_decisionPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call of decide clears the flag, and the timer then has nothing left to do.
        if (m_decisionPending)
            decide();
    });
}

void NowPlayingOpenMotion::decide()
{
    m_decisionPending = false;
    if (m_wanted && (m_status == Dismissed || m_status == Reverse)) {
        // Emitted before run, so directly connected listeners still see the old status and value.
        Q_EMIT openingStarted();
        run(1, m_animate ? OpenMs : 1);
    } else if (!m_wanted && (m_status == Completed || m_status == Forward)) {
        Q_EMIT closingStarted();
        run(0, m_animate ? CloseMs : 1);
    }
}

void NowPlayingOpenMotion::run(double target, int fullDuration)
{
    // The rest of the way at the full run's pace: a reversal half-way takes half the time.
    m_animation.stop();
    // This keeps the full length, not the remaining one, and is set before setStatus because
    // statusChanged also announces the duration.
    m_duration = fullDuration;
    // Closing from 0.5 takes 480 * 0.5 = 240 ms; the minimum of 1 covers a start already at the
    // target.
    const int remaining = std::max(1, int(std::lround(fullDuration * std::abs(target - m_value))));
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.setDuration(remaining);
    // curve chooses by status, so the direction must be set before the new run delivers values.
    setStatus(target > m_value ? Forward : Reverse);
    m_animation.start();
}

void NowPlayingOpenMotion::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

double NowPlayingOpenMotion::curve(double value, Status status)
{
    static const QEasingCurve closing = cubicBezier(0.645, 0.045, 0.355, 1.0);
    static const QEasingCurve opening = emphasizedCurve();
    const double x = std::clamp(value, 0.0, 1.0);
    // Both curves agree at 0 and 1, so coming to rest causes no jump.
    return status == Reverse ? closing.valueForProgress(x) : opening.valueForProgress(x);
}

QRectF NowPlayingOpenMotion::panelRect(const QRectF &source, double width, double height, double t)
{
    return lerpRect(source, QRectF(0, 0, width, height), t);
}

double NowPlayingOpenMotion::reveal(double t)
{
    return std::clamp((t - 0.15) / 0.6, 0.0, 1.0);
}

QRectF NowPlayingOpenMotion::fallbackSource(double width, double height)
{
    // With its centre 50 above the bottom and a height of 68, the bar ends 16 above the window's
    // edge.
    QRectF source(0, 0, 800, 68);
    source.moveCenter(QPointF(width / 2, height - 50));
    return source;
}

QRectF NowPlayingOpenMotion::flightRect(const QRectF &from, const QRectF &to, double t)
{
    // The sine is 0 at both ends, so the cover leaves and lands exactly on its rectangles;
    // half-way it is 40 pixels higher, y growing downwards.
    return lerpRect(from, to, t).translated(0, -40 * std::sin(M_PI * t));
}

double NowPlayingOpenMotion::flightRadius(const QRectF &from, double t)
{
    // Half the width makes a square source a circle at t = 0.
    return lerp(from.width() / 2, 22, t);
}
