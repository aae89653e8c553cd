/*
 * A setter given the value it already holds ends at once; otherwise it stores the value and then
 * signals. The offset and the limit both lead to updateCollapsed(), so the flag follows whichever
 * moved last.
 */
#include "ui/artist/collapsing_header_state.h"

CollapsingHeaderState::CollapsingHeaderState(QObject *parent)
    : QObject(parent)
{
}

void CollapsingHeaderState::setScrollOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Q_EMIT scrollOffsetChanged();
    updateCollapsed();
}

void CollapsingHeaderState::setCollapseAfter(double limit)
{
    if (limit == m_collapseAfter)
        return;
    m_collapseAfter = limit;
    Q_EMIT collapseAfterChanged();
    updateCollapsed();
}

void CollapsingHeaderState::setBackgroundParallax(double factor)
{
    if (factor == m_backgroundParallax)
        return;
    m_backgroundParallax = factor;
    // The shifts are computed on reading and share this signal, so they are read again although
    // the offset stayed.
    Q_EMIT scrollOffsetChanged();
}

void CollapsingHeaderState::setForegroundParallax(double factor)
{
    if (factor == m_foregroundParallax)
        return;
    m_foregroundParallax = factor;
    Q_EMIT scrollOffsetChanged();
}

void CollapsingHeaderState::updateCollapsed()
{
    // At the default limit of 310, an offset of 310 gives false and 311 gives true.
    const bool collapsed = m_offset > m_collapseAfter;
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    Q_EMIT collapsedChanged();
}
