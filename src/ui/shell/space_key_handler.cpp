#include "space_key_handler.h"

#include "ui/kit/popups/overlay_layer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQuickWindow>

namespace {

bool insideKind(QQuickItem *item, const char *className, const QQuickItem *stopAt = nullptr)
{
    for (QQuickItem *at = item; at && at != stopAt; at = at->parentItem()) {
        if (at->inherits(className))
            return true;
    }
    return false;
}

// A control of the app's own that says it is a button, tick box or link (as every pressable does
// for the accessibility bus) presses itself with Space, like Qt Quick Controls' buttons.
bool pressesItselfWithSpace(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!accessible)
        return false;
    switch (accessible->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// A control of the keyboard's own: one Tab moves to (the kit's pressables, tiles and sliders) or a
// Qt Quick Controls button, or an item inside one.
bool insideControl(QQuickItem *item, const QQuickItem *stopAt)
{
    for (QQuickItem *at = item; at && at != stopAt; at = at->parentItem()) {
        if (at->activeFocusOnTab() || at->inherits("QQuickAbstractButton"))
            return true;
    }
    return false;
}

} // namespace

SpaceKeyHandler::SpaceKeyHandler(QObject *parent)
    : QObject(parent)
{
}

SpaceKeyHandler::~SpaceKeyHandler()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void SpaceKeyHandler::setRootFocus(QQuickItem *item)
{
    if (m_rootFocus == item)
        return;
    if (m_rootFocus)
        disconnect(m_rootFocus, nullptr, this, nullptr);
    m_rootFocus = item;
    if (item) {
        connect(item, &QQuickItem::windowChanged, this, &SpaceKeyHandler::watchWindow);
        watchWindow(item->window());
    }
    Q_EMIT rootFocusChanged();
}

void SpaceKeyHandler::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool SpaceKeyHandler::popupOpen() const
{
    // The app's own dialogs, menus and pop-overs show in its overlay layer, marked modal while
    // they stand over the app.
    if (auto *layer = qobject_cast<OverlayLayer *>(OverlayLayer::of(m_rootFocus)); layer && layer->modalShown())
        return true;
    // Qt Quick Controls' pop-ups live in the window's own overlay while they are open.
    if (!m_window)
        return false;
    const QList<QQuickItem *> layers = m_window->contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem *> children = layer->childItems();
        for (QQuickItem *child : children) {
            if (child->isVisible())
                return true;
        }
    }
    return false;
}

bool SpaceKeyHandler::takes(const QKeyEvent &event, QQuickItem *focused) const
{
    if (event.key() != Qt::Key_Space)
        return false;
    if (insideKind(focused, "QQuickTextInput") || insideKind(focused, "QQuickTextEdit"))
        return false;
    if (insideKind(focused, "QQuickOverlay") || popupOpen())
        return false;
    if (focused && focused != m_rootFocus && (insideControl(focused, m_rootFocus) || pressesItselfWithSpace(focused)))
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return true;
}

bool SpaceKeyHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (!takes(key, m_window->activeFocusItem()))
        return false;
    if (event->type() == QEvent::KeyPress && !key.isAutoRepeat())
        Q_EMIT triggered();
    return true;
}
