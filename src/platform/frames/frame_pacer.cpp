#include "platform/frames/frame_pacer.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>

#include <cmath>

bool FramePacer::beginFrame(qint64 nowUs)
{
    if (m_nextSlot && nowUs < *m_nextSlot - EarlyToleranceUs && m_skipsInARow < MaxSkipsInARow) {
        ++m_skipsInARow;
        m_skipping = true;
        return false;
    }
    m_skipsInARow = 0;
    m_skipping = false;
    m_lastFrame = nowUs;
    // A frame far off the grid (after a pause, or a clock jump) starts a new grid at its own time.
    if (!m_nextSlot || nowUs - *m_nextSlot > LateReanchorUs || *m_nextSlot - nowUs > EarlyReanchorUs)
        m_nextSlot = nowUs + SlotUs;
    else
        m_nextSlot = *m_nextSlot + SlotUs;
    return true;
}

bool FramePacer::watchdog(qint64 nowUs, bool framesWanted)
{
    if (!framesWanted || nowUs - m_lastFrame <= StallLimitUs)
        return false;
    m_skipping = false;
    m_nextSlot.reset();
    return true;
}

int FramePacer::swapIntervalFor(double refreshHz)
{
    if (!std::isfinite(refreshHz) || refreshHz <= 0)
        return 1;
    const double refreshesPerSlot = refreshHz * double(SlotUs + EarlyToleranceUs) / 1e6;
    return std::max(1, int(std::floor(refreshesPerSlot)));
}

bool FramePacer::install(QQuickWindow *window)
{
    if (m_installed)
        return false;
    m_installed = true;
    // The swap interval is part of the surface's format, fixed when the surface is made.
    if (!window || window->handle())
        return false;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    m_swapInterval = swapIntervalFor(screen ? screen->refreshRate() : 60.0);
    if (m_swapInterval > 1) {
        QSurfaceFormat format = window->requestedFormat();
        format.setSwapInterval(m_swapInterval);
        window->setFormat(format);
    }
    return true;
}
