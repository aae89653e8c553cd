/*
 * Derives the sleep timer's texts, chips and popover geometry from three inputs set from outside:
 * the time left, the end-of-song flag and whether there is a track. It does not count down or
 * pause anything itself; each changed input emits changed, and the texts are built anew when read.
 * The one timer it runs is the short delay between a choice and closeRequested().
 */
#include "sleep_timer_model.h"

#include "core/time/clock.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/motion/cubic_bezier.h"

#include <QEasingCurve>
#include <QVariantMap>

#include <algorithm>

SleepTimerModel::SleepTimerModel(QObject *parent)
    : QObject(parent)
{
}

// Only the clock's address is kept, so the clock must outlive the use of this model.
SleepTimerModel::SleepTimerModel(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownClock(&clock)
{
}

void SleepTimerModel::setRemainingMs(qint64 ms)
{
    // Negative values all become -1, so going from one to another counts as no change and emits
    // nothing.
    ms = std::max<qint64>(-1, ms);
    if (ms == m_remainingMs)
        return;
    m_remainingMs = ms;
    Q_EMIT changed();
}

void SleepTimerModel::setEndOfSong(bool on)
{
    if (on == m_endOfSong)
        return;
    m_endOfSong = on;
    Q_EMIT changed();
}

void SleepTimerModel::setHasTrack(bool has)
{
    if (has == m_hasTrack)
        return;
    m_hasTrack = has;
    Q_EMIT changed();
}

int SleepTimerModel::minutesLeftFor(qint64 remainingMs)
{
    if (remainingMs <= 0)
        return 0;
    const qint64 seconds = remainingMs / 1000;
    // Part seconds are dropped before rounding up: 61,500 ms is 61 seconds and shows 2, 60,999 ms
    // shows 1, and 500 ms shows 0.
    return int((seconds + 59) / 60);
}

QString SleepTimerModel::chipText() const
{
    // The end of the song goes before a minutes timer when both are set, here and in the two texts
    // below.
    if (m_endOfSong)
        return QStringLiteral("end");
    // Zero still counts as a running timer and shows "0m"; only a negative value means none.
    if (m_remainingMs >= 0)
        return QString::number(minutesLeft()) + QLatin1Char('m');
    return QString();
}

QString SleepTimerModel::tooltipText() const
{
    if (m_endOfSong)
        return QStringLiteral("Pauses when this song ends");
    if (m_remainingMs >= 0)
        return QStringLiteral("Pauses in ") + QString::number(minutesLeft()) + QStringLiteral(" min");
    return QStringLiteral("Sleep timer");
}

QString SleepTimerModel::statusText() const
{
    if (m_endOfSong)
        return QStringLiteral("Pauses when this song ends.");
    if (m_remainingMs >= 0)
        return QStringLiteral("Pauses in ") + QString::number(minutesLeft()) + QStringLiteral(" min.");
    return QStringLiteral("Music pauses by itself after a while.");
}

QVariantList SleepTimerModel::choices() const
{
    const auto choice = [](const QString &label, int value, bool wide, const QString &icon) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value},
                           {QStringLiteral("wide"), wide}, {QStringLiteral("icon"), icon}};
    };
    QVariantList list{choice(QStringLiteral("15 min"), 15, false, QString()),
                      choice(QStringLiteral("30 min"), 30, false, QString()),
                      choice(QStringLiteral("45 min"), 45, false, QString()),
                      choice(QStringLiteral("1 hour"), 60, false, QString())};
    if (m_hasTrack)
        list.append(choice(QStringLiteral("End of song"), EndOfSongChoice, true, QStringLiteral("music-note")));
    return list;
}

bool SleepTimerModel::isSelected(int value, const QVariant &picked) const
{
    // The panel's own pick overrides the stored state. Picking OffChoice marks no chip, since none
    // on offer has the value 0.
    if (picked.isValid() && !picked.isNull())
        return picked.toInt() == value;
    // A running minutes timer marks no chip: its minutes no longer match any of them.
    return value == EndOfSongChoice && m_endOfSong;
}

double SleepTimerModel::panelLeft(double buttonCentreX, double windowWidth) const
{
    // A window narrower than the panel keeps the left margin rather than pushing it off the left.
    const double right = windowWidth - PanelWidth - PanelMargin;
    // Centres the panel on the button within the margins. In a window 1000 wide with the button at
    // 900, the centred 754 is held back to 1000 - 292 - 12 = 696.
    return std::max(PanelMargin, std::min(buttonCentreX - PanelWidth / 2, right));
}

double SleepTimerModel::arrowLeft(double anchorX) const
{
    // The limits keep the arrow away from both ends of the 292 wide panel: an anchor at 10 gives
    // 20, not 2.
    return std::clamp(anchorX - 8, 20.0, 256.0);
}

double SleepTimerModel::transitionProgress(double t, bool opening) const
{
    // The curves are built once, on first use, and shared by all models.
    static const QEasingCurve opens = cubicBezier(0.2, 0.0, 0.0, 1.0);
    static const QEasingCurve closes = cubicBezier(0.55, 0.055, 0.675, 0.19);
    return (opening ? opens : closes).valueForProgress(std::clamp(t, 0.0, 1.0));
}

double SleepTimerModel::transitionOpacity(double t) const
{
    static const QEasingCurve fades = cubicBezier(0.0, 0.0, 0.58, 1.0);
    // The factor 1.8 makes the fade reach full opacity at t of about 0.56, before the slide and
    // scale have finished.
    return fades.valueForProgress(std::clamp(1.8 * t, 0.0, 1.0));
}

void SleepTimerModel::closeAfterChoice()
{
    // The pending close is cancelled on the clock that started it, before the next line may choose
    // another, so two quick choices close the panel once.
    if (m_closeClock)
        m_closeClock->cancel(m_closeTimer);
    m_closeClock = m_ownClock ? m_ownClock : &KitContext::clockOf(this);
    m_closeTimer = m_closeClock->singleShot(CloseDelayMs, this, [this] {
        // Forgets the id of the timer that has just run, so the next call does not try to cancel
        // it.
        m_closeTimer = 0;
        Q_EMIT closeRequested();
    });
}
