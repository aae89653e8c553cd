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

QList<QObject *> TapOutsideWatcher::items() const
{
    QList<QObject *> items;
    for (const QPointer<QQuickItem> &item : m_items) {
        if (item)
            items.append(item);
    }
    return items;
}

void TapOutsideWatcher::setItems(const QList<QObject *> &items)
{
    m_items.clear();
    for (QObject *object : items) {
        if (auto *item = qobject_cast<QQuickItem *>(object))
            m_items.append(item);
    }
    watchWindow();
    Q_EMIT itemsChanged();
}

void TapOutsideWatcher::watchWindow()
{
    QQuickWindow *window = nullptr;
    for (const QPointer<QQuickItem> &item : std::as_const(m_items)) {
        if (item && item->window()) {
            window = item->window();
            break;
        }
    }
    if (!m_active)
        window = nullptr;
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
    for (const QPointer<QQuickItem> &item : m_items) {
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
