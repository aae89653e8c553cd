/*
 * Shows one text at a time and keeps later ones in arrival order until the running timer ends. An
 * empty m_current counts as idle: show starts a timer only then, and showNext either gives the
 * next text its full time or goes idle.
 */
#include "release_message_queue.h"

#include "ui/kit/env/kit_context.h"

ReleaseMessageQueue::ReleaseMessageQueue(QObject *parent)
    : QObject(parent)
{
}

ReleaseMessageQueue::~ReleaseMessageQueue()
{
    if (m_timer && m_clock)
        m_clock->cancel(m_timer);
}

Clock &ReleaseMessageQueue::clock()
{
    // Looked up on first use and then kept; a clock set earlier wins.
    if (!m_clock)
        m_clock = &KitContext::clockOf(parent() ? parent() : this);
    return *m_clock;
}

void ReleaseMessageQueue::show(const QString &text)
{
    if (!m_current.isEmpty()) {
        m_waiting.enqueue(text);
        return;
    }
    m_current = text;
    Q_EMIT currentChanged();
    m_timer = clock().singleShot(ShowMs, this, [this] { showNext(); });
}

void ReleaseMessageQueue::showNext()
{
    m_timer = 0;
    m_current.clear();
    if (m_waiting.isEmpty()) {
        Q_EMIT currentChanged();
        return;
    }
    m_current = m_waiting.dequeue();
    Q_EMIT currentChanged();
    m_timer = clock().singleShot(ShowMs, this, [this] { showNext(); });
}
