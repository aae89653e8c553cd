#include "ui/kit/popups/overlay_layer.h"

#include <QQuickWindow>

OverlayLayerAttached::OverlayLayerAttached(QObject *parent)
    : QObject(parent)
{
}

void OverlayLayerAttached::setModal(bool modal)
{
    if (m_modal == modal)
        return;
    m_modal = modal;
    Q_EMIT modalChanged();
}

OverlayLayer::OverlayLayer(QQuickItem *parent)
    : QQuickItem(parent)
{
}

OverlayLayerAttached *OverlayLayer::qmlAttachedProperties(QObject *object)
{
    return new OverlayLayerAttached(object);
}

QQuickItem *OverlayLayer::of(QQuickItem *item)
{
    // The layer is a sibling of the views it serves (the root view puts it beside the shell), so
    // it is found on the way up; a view shown inside the layer finds the layer itself.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (auto *layer = qobject_cast<OverlayLayer *>(at))
            return layer;
        const QList<QQuickItem *> children = at->childItems();
        for (QQuickItem *child : children) {
            if (auto *layer = qobject_cast<OverlayLayer *>(child))
                return layer;
        }
    }
    if (item && item->window())
        return item->window()->contentItem();
    return nullptr;
}

bool OverlayLayer::modalShown() const
{
    const QList<QQuickItem *> entries = childItems();
    for (QQuickItem *entry : entries) {
        if (!entry->isVisible())
            continue;
        const auto *attached = qobject_cast<OverlayLayerAttached *>(qmlAttachedPropertiesObject<OverlayLayer>(entry, false));
        if (attached && attached->modal())
            return true;
    }
    return false;
}
