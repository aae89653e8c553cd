/*
 * Reports an item's rectangle and radius to the engine's panel registry while the item is visible
 * in a window. itemChange() leads to updateTracking(), which joins or leaves the registry. The
 * registry then calls refresh() on the window's frames, and that hands the result of currentRect()
 * back through setPanel().
 */
#include "ui/kit/glass/glass_panel_slot.h"

#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/glass/glass_panel_registry.h"

#include <QQuickWindow>

GlassPanelSlot::GlassPanelSlot(QQuickItem *parent)
    : QQuickItem(parent)
{
}

GlassPanelSlot::~GlassPanelSlot()
{
    // The registry holds plain pointers to its slots, so a tracked slot must leave before it is
    // gone.
    if (m_tracked && m_kit)
        m_kit->glassPanels().untrack(this);
}

KitContext *GlassPanelSlot::kit()
{
    // A null result is not final: the lookup runs again on the next call.
    if (!m_kit)
        m_kit = KitContext::of(this);
    return m_kit;
}

GlassPanelRegistry *GlassPanelSlot::registry()
{
    KitContext *context = kit();
    return context ? &context->glassPanels() : nullptr;
}

void GlassPanelSlot::setRadius(double radius)
{
    // A NaN is always a change.
    if (m_radius == radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    if (window())
        window()->update();
}

void GlassPanelSlot::setRegistered(bool registered)
{
    if (registered == m_registered)
        return;
    m_registered = registered;
    Q_EMIT registeredChanged();
    if (!registered) {
        if (GlassPanelRegistry *panels = registry())
            panels->setPanel(this, std::nullopt);
    } else if (window()) {
        // The rectangle is entered by the next poll, which needs a frame.
        window()->update();
    }
}

void GlassPanelSlot::refresh()
{
    const std::optional<GlassRect> current = currentRect();
    // Without a current rectangle, m_rect keeps the last one.
    if (current && current->rect != m_rect) {
        m_rect = current->rect;
        Q_EMIT rectChanged();
    }
    // An empty value removes the panel but leaves the slot tracked, so a later poll can enter it
    // again.
    if (GlassPanelRegistry *panels = registry())
        panels->setPanel(this, m_registered ? current : std::nullopt);
}

std::optional<GlassRect> GlassPanelSlot::currentRect() const
{
    if (!window() || !isVisible() || !(width() > 0) || !(height() > 0))
        return std::nullopt;
    const QRectF local(0, 0, width(), height());
    // A const read of the kit: the slot found it when it was first shown.
    QQuickItem *background = m_kit ? m_kit->environment().primaryBackground() : nullptr;
    const bool backgroundHere = background && background->window() == window();
    // Both mappings give an upright bounding box, also for a rotated slot.
    const QRectF mapped = backgroundHere ? mapRectToItem(background, local) : mapRectToScene(local);
    return GlassRect{mapped, m_radius};
}

void GlassPanelSlot::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // value.window is the window being entered, or null when the item leaves its scene, which ends
    // the tracking.
    if (change == ItemSceneChange)
        updateTracking(value.window);
    else if (change == ItemVisibleHasChanged)
        updateTracking(window());
}

void GlassPanelSlot::updateTracking(QQuickWindow *target)
{
    GlassPanelRegistry *panels = registry();
    if (!panels)
        return;
    const bool wanted = target && isVisible();
    if (wanted) {
        panels->track(this, target);
        m_tracked = true;
        target->update();
    } else if (m_tracked) {
        // This also removes the stored rectangle, as no poll will reach the slot any more.
        panels->untrack(this);
        m_tracked = false;
    }
}
