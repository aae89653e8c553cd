#include "sidebar_scroll_tracker.h"

#include "ui/kit/env/kit_environment.h"

void SidebarScrollTracker::noteScrolled()
{
    m_lastScrollMs = KitEnvironment::instance().clock().nowMs();
    Q_EMIT scrolled();
}
