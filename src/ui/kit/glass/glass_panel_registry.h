#pragma once

#include "ui/kit/glass/glass_rect.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

class GlassPanelSlot;
class QQuickWindow;

// The frosted panels on screen, for the primary background to draw their glass. Slots keep their
// place when their rectangle changes; new ones go to the end. The slots' rectangles are polled
// once a frame, after the animations ran; any number of changes in a frame raise the revision once.
// One lives in each engine's KitContext.
class GlassPanelRegistry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using QObject::QObject;

    // Stores or (with none) removes a slot's rectangle; a real change schedules one bump.
    void setPanel(const void *slot, const std::optional<GlassRect> &rect);
    QList<GlassRect> panels() const;
    int revision() const { return m_revision; }
    bool isBumpScheduled() const { return m_bumpScheduled; }
    // The end of a frame: a scheduled bump raises the revision by one.
    void frameEnded();

    // Slots on screen report themselves here and are polled on their window's frames.
    void track(GlassPanelSlot *slot, QQuickWindow *window);
    void untrack(GlassPanelSlot *slot);
    // Reads every tracked slot's rectangle, then ends the frame.
    void pollSlots();

Q_SIGNALS:
    void revisionChanged();

private:
    void watchWindow(QQuickWindow *window);

    QList<std::pair<const void *, GlassRect>> m_panels;
    QList<GlassPanelSlot *> m_slots;
    QSet<QQuickWindow *> m_windows;
    int m_revision = 0;
    bool m_bumpScheduled = false;
    QPointer<QQuickWindow> m_lastWindow;
};
