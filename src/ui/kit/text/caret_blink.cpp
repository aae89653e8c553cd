/*
 * Drives the visibility of a text caret. Input events and cursor moves lead to restart(), which
 * shows the caret at once and schedules tick(); each tick flips it and schedules the next, until
 * the timeout counted from the last restart leaves it steadily shown. Deactivating hides it
 * instead. A timer id of 0 means none is pending, and the clock is used only after restart() has
 * set it.
 */
#include "ui/kit/text/caret_blink.h"

#include "ui/kit/env/kit_context.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>

CaretBlink::CaretBlink(QObject *parent)
    : QObject(parent)
{
}

CaretBlink::~CaretBlink()
{
    if (m_timer)
        m_clock->cancel(m_timer);
}

void CaretBlink::setInput(QQuickItem *input)
{
    if (input == m_input)
        return;
    // The old input must lose both the filter and the connection, or typing there would go on
    // restarting this caret.
    if (m_input) {
        m_input->removeEventFilter(this);
        disconnect(m_cursorMoves);
    }
    m_input = input;
    if (m_input) {
        // The signal is looked up by name below, so an item without it is accepted and restarts
        // the caret through its events alone.
        m_input->installEventFilter(this);
        // A caret moved from code (a field emptied, a paste) shows at once too.
        if (m_input->metaObject()->indexOfSignal("cursorPositionChanged()") >= 0)
            m_cursorMoves = connect(m_input, SIGNAL(cursorPositionChanged()), this, SLOT(restart()));
    }
    Q_EMIT inputChanged();
}

void CaretBlink::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active)
        restart();
    else
        stop();
    Q_EMIT activeChanged();
}

void CaretBlink::restart()
{
    // The filter stays installed while inactive, so events still arrive here and must not bring
    // the caret back.
    if (!m_active)
        return;
    const bool wasBlinking = blinking();
    // Cancelled before the clock is looked up again below, as the id belongs to the clock that
    // issued it.
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    setShown(true);
    const int flashMs = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full on and off cycle: 1060 ms gives 530 ms for each half. Below 2
    // ms the half is 0, no timer starts and the caret stays solid.
    m_halfPeriodMs = flashMs >= 2 ? flashMs / 2 : 0;
    if (m_halfPeriodMs > 0) {
        m_clock = &KitContext::clockOf(this);
        // Each restart moves this deadline, so the caret keeps blinking through continued input.
        m_steadyAtMs = m_clock->nowMs() + TimeoutMs;
        schedule(m_halfPeriodMs);
    }
    if (blinking() != wasBlinking)
        Q_EMIT blinkingChanged();
}

bool CaretBlink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::FocusIn:
            restart();
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so the input still receives every event watched here.
    return QObject::eventFilter(watched, event);
}

void CaretBlink::stop()
{
    const bool wasBlinking = blinking();
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    setShown(false);
    if (wasBlinking)
        Q_EMIT blinkingChanged();
}

void CaretBlink::schedule(qint64 delayMs)
{
    m_timer = m_clock->singleShot(delayMs, &m_guard, [this] {
        // The fired id is spent; clearing it first means that tick() leaves 0 behind when it
        // schedules nothing more.
        m_timer = 0;
        tick();
    });
}

void CaretBlink::tick()
{
    // Past the timeout the caret ends shown and stays so: nothing more to draw until new input.
    if (m_clock->nowMs() >= m_steadyAtMs) {
        // The last flip may have hidden the caret, so it is shown explicitly before the ticks end.
        setShown(true);
        Q_EMIT blinkingChanged();
        return;
    }
    setShown(!m_shown);
    schedule(m_halfPeriodMs);
}

void CaretBlink::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
