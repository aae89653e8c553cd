#include "ui/kit/glass/glass_panel_registry.h"

#include "ui/kit/glass/glass_panel_slot.h"

#include <QQuickWindow>
#include <QTimer>

void GlassPanelRegistry::setPanel(const void *slot, const std::optional<GlassRect> &rect)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i].first == slot) {
            index = i;
            break;
        }
    }
    if (index < 0 && !rect)
        return;
    if (index >= 0 && rect && m_panels[index].second == *rect)
        return;
    if (!rect)
        m_panels.removeAt(index);
    else if (index >= 0)
        m_panels[index].second = *rect;
    else
        m_panels.append({slot, *rect});

    if (m_bumpScheduled)
        return;
    m_bumpScheduled = true;
    // A frame must come for the bump to happen.
    // Bumped after the frame this change belongs to; a change outside any frame (a panel leaving
    // the screen) is bumped on the next turn of the event loop, as no frame may follow it.
    if (m_lastWindow)
        m_lastWindow->update();
    QTimer::singleShot(0, this, &GlassPanelRegistry::frameEnded);
}

QList<GlassRect> GlassPanelRegistry::panels() const
{
    QList<GlassRect> rects;
    rects.reserve(m_panels.size());
    for (const auto &panel : m_panels)
        rects << panel.second;
    return rects;
}

void GlassPanelRegistry::frameEnded()
{
    if (!m_bumpScheduled)
        return;
    m_bumpScheduled = false;
    ++m_revision;
    Q_EMIT revisionChanged();
}

void GlassPanelRegistry::track(GlassPanelSlot *slot, QQuickWindow *window)
{
    if (!m_slots.contains(slot))
        m_slots.append(slot);
    watchWindow(window);
}

void GlassPanelRegistry::untrack(GlassPanelSlot *slot)
{
    m_slots.removeAll(slot);
    setPanel(slot, std::nullopt);
}

void GlassPanelRegistry::watchWindow(QQuickWindow *window)
{
    m_lastWindow = window;
    if (m_windows.contains(window))
        return;
    m_windows.insert(window);
    connect(window, &QQuickWindow::afterAnimating, this, &GlassPanelRegistry::pollSlots);
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
}

void GlassPanelRegistry::pollSlots()
{
    // A copy: reading a slot never changes the list, but a slot may go while we read.
    const QList<GlassPanelSlot *> tracked = m_slots;
    for (GlassPanelSlot *slot : tracked) {
        if (m_slots.contains(slot))
            slot->refresh();
    }
    frameEnded();
}
