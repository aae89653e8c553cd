#include "ui/browse/tap_outside_watcher.h"

#include <QMouseEvent>
#include <QTouchEvent>

TapOutsideWatcher::TapOutsideWatcher(QObject *parent)
    : QObject(parent)
{
}

TapOutsideWatcher::~TapOutsideWatcher()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void TapOutsideWatcher::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    watchWindow();
    Q_EMIT activeChanged();
}

void TapOutsideWatcher::setArea(QQuickItem *area)
{
    if (m_area == area)
        return;
    m_area = area;
    watchWindow();
    Q_EMIT areaChanged();
}

void TapOutsideWatcher::setPanel(QQuickItem *panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    Q_EMIT panelChanged();
}

void TapOutsideWatcher::watchWindow()
{
    QQuickWindow *window = m_active && m_area ? m_area->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TapOutsideWatcher::outside(const QPointF &scenePoint) const
{
    for (const QQuickItem *item : {m_area.data(), m_panel.data()}) {
        if (item && item->isVisible() && item->contains(item->mapFromScene(scenePoint)))
            return false;
    }
    return true;
}

bool TapOutsideWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (m_active && watched == m_window) {
        QPointF at;
        bool press = false;
        if (event->type() == QEvent::MouseButtonPress) {
            at = static_cast<QMouseEvent *>(event)->scenePosition();
            press = true;
        } else if (event->type() == QEvent::TouchBegin) {
            const auto *touch = static_cast<QTouchEvent *>(event);
            if (!touch->points().isEmpty()) {
                at = touch->points().first().scenePosition();
                press = true;
            }
        }
        if (press && outside(at))
            Q_EMIT tappedOutside();
    }
    return QObject::eventFilter(watched, event);
}
