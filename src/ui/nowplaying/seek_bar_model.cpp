/*
 * Keeps the song's times and the pointer's hover and drag as plain state, from which the shown
 * values are worked out on request. Times come in from the player's signals or by hand through
 * setTimes(). Taps, finished drags, keys and screen reader steps all end in seekTo(), which
 * announces the seek and passes it to the player if there is one. A drag only moves the shown
 * value until endDrag().
 */
#include "seek_bar_model.h"

#include "player/player_interface.h"
#include "ui/kit/text/text_formats.h"

#include <algorithm>
#include <cmath>

SeekBarModel::SeekBarModel(QObject *parent)
    : QObject(parent)
{
}

PlayerInterface *SeekBarModel::player() const
{
    return m_player.data();
}

void SeekBarModel::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    disconnect(m_stateConnection);
    disconnect(m_durationConnection);
    disconnect(m_positionConnection);
    m_player = player;
    if (player) {
        m_stateConnection = connect(player, &PlayerInterface::stateChanged, this, &SeekBarModel::readPlayer);
        m_durationConnection = connect(player, &PlayerInterface::durationChanged, this, &SeekBarModel::readPlayer);
        m_positionConnection = connect(player, &PlayerInterface::positionChanged, this, &SeekBarModel::readPlayer);
    }
    // Reads the new player before announcing it, so listeners find its times in place. With a null
    // player the last times stay.
    readPlayer();
    Q_EMIT playerChanged();
}

void SeekBarModel::readPlayer()
{
    if (!m_player)
        return;
    setTimes(m_player->positionMs(), m_player->durationMs(), m_player->state() == PlayState::Loading);
}

void SeekBarModel::setTimes(qint64 positionMs, qint64 durationMs, bool loading)
{
    m_positionMs = positionMs;
    m_durationMs = std::max<qint64>(0, durationMs);
    m_loading = loading;
    // Without a length there is nothing to seek in, so a running drag is dropped and the later
    // endDrag() does nothing.
    if (!known())
        m_dragFraction = -1;
    Q_EMIT changed();
}

double SeekBarModel::value() const
{
    // A drag hides the playing position, so updates from the player do not pull the handle away
    // from the pointer.
    if (dragging())
        return m_dragFraction;
    if (!known())
        return 0;
    return std::clamp(m_positionMs / 1000.0 / durationSeconds(), 0.0, 1.0);
}

void SeekBarModel::setShowTotal(bool on)
{
    if (on == m_showTotal)
        return;
    m_showTotal = on;
    Q_EMIT changed();
}

double SeekBarModel::bubbleFraction() const
{
    if (!active())
        return -1;
    // The drag wins over the hover, so the bubble stays with the handle.
    return dragging() ? m_dragFraction : m_hoverFraction;
}

QString SeekBarModel::bubbleText() const
{
    const double fraction = bubbleFraction();
    return fraction >= 0 ? TextFormats::formatTrackTime(fraction * durationSeconds()) : QString();
}

void SeekBarModel::hover(double x, double width)
{
    m_hoverFraction = fractionAt(x, width);
    Q_EMIT changed();
}

void SeekBarModel::leave()
{
    m_hoverFraction = -1;
    Q_EMIT changed();
}

void SeekBarModel::tap(double x, double width)
{
    if (known())
        seekTo(fractionAt(x, width));
}

void SeekBarModel::drag(double x, double width)
{
    if (!known())
        return;
    m_dragFraction = fractionAt(x, width);
    Q_EMIT changed();
}

void SeekBarModel::endDrag()
{
    if (dragging())
        seekTo(m_dragFraction);
}

void SeekBarModel::toggleTotal()
{
    if (known())
        setShowTotal(!m_showTotal);
}

void SeekBarModel::seekToSeconds(double seconds)
{
    // NaN would pass through the clamp and has no defined conversion to whole milliseconds.
    if (!known() || std::isnan(seconds))
        return;
    seekTo(std::clamp(seconds / durationSeconds(), 0.0, 1.0));
}

void SeekBarModel::step(int direction)
{
    // Steps from the shown position. At 178 of 180 seconds a step forward asks for 183 and is
    // clamped to the end, 180.
    if (direction != 0)
        seekToSeconds(this->seconds() + (direction > 0 ? StepSeconds : -StepSeconds));
}

void SeekBarModel::seekTo(double fraction)
{
    // The drag ends before any signal goes out, so listeners already see dragging() as false.
    m_dragFraction = -1;
    const qint64 ms = seekMilliseconds(fraction, durationSeconds());
    Q_EMIT changed();
    Q_EMIT seekRequested(ms);
    if (m_player)
        m_player->seek(ms);
}

double SeekBarModel::fractionAt(double x, double width)
{
    // The negated test also catches a NaN width. Otherwise x = 50 on a width of 200 gives 0.25,
    // and an x outside the track gives the nearer end.
    if (!(width > 0) || std::isnan(x))
        return 0;
    return std::clamp(x / width, 0.0, 1.0);
}

qint64 SeekBarModel::seekMilliseconds(double fraction, double durationSeconds)
{
    return qint64(std::round(fraction * durationSeconds * 1000));
}

QString SeekBarModel::elapsedLabel(double value, double durationSeconds, bool loading)
{
    if (durationSeconds > 0)
        return TextFormats::formatTrackTime(value * durationSeconds);
    return loading ? QString() : QStringLiteral("-:--");
}

QString SeekBarModel::rightLabel(double value, double durationSeconds, bool loading, bool showTotal)
{
    if (!(durationSeconds > 0))
        return loading ? QStringLiteral("Loading") : QStringLiteral("-:--");
    if (showTotal)
        return TextFormats::formatTrackTime(durationSeconds);
    // The time left, behind a true minus sign: a value of 0.25 in a 200 second song leaves 150
    // seconds.
    return QStringLiteral("\u2212") + TextFormats::formatTrackTime(std::max(0.0, durationSeconds - value * durationSeconds));
}
