#pragma once

#include "ui/kit/glass/glass_rect.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GlassPanelRegistry;
class KitContext;

// The place of one frosted panel whose glass the primary background draws. It paints nothing; it
// only tells the GlassPanelRegistry of its engine's kit where it is while it is on screen.
class GlassPanelSlot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool registered READ isRegistered WRITE setRegistered NOTIFY registeredChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)

public:
    explicit GlassPanelSlot(QQuickItem *parent = nullptr);
    ~GlassPanelSlot() override;

    double radius() const { return m_radius; }
    void setRadius(double radius);

    // Whether the background is to draw this panel's glass; the rectangle is followed either way,
    // for the panel's own backdrop blur.
    bool isRegistered() const { return m_registered; }
    void setRegistered(bool registered);
    // The rectangle as of the last frame, in the primary background's coordinates.
    QRectF rect() const { return m_rect; }
    // Called by the registry once a frame.
    void refresh();

    // The rectangle in the primary background's coordinates (window coordinates while there is
    // none in this window); none while not shown.
    std::optional<GlassRect> currentRect() const;

Q_SIGNALS:
    void radiusChanged();
    void registeredChanged();
    void rectChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateTracking(QQuickWindow *target);
    // The kit of the engine that made this slot; none outside an engine.
    KitContext *kit();
    GlassPanelRegistry *registry();

    QPointer<KitContext> m_kit;
    double m_radius = 0.0;
    bool m_tracked = false;
    bool m_registered = true;
    QRectF m_rect;
};
