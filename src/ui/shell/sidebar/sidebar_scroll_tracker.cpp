#include "sidebar_scroll_tracker.h"

#include "core/time/clock.h"
#include "ui/kit/env/kit_context.h"

SidebarScrollTracker::SidebarScrollTracker(QObject *parent)
    : QObject(parent)
{
}

SidebarScrollTracker::SidebarScrollTracker(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

void SidebarScrollTracker::noteScrolled()
{
    m_lastScrollMs = (m_clock ? *m_clock : KitContext::clockOf(this)).nowMs();
    Q_EMIT scrolled();
}
