#include "ui/kit/access/press_keys.h"

#include <QKeyEvent>

PressKeys::PressKeys(QObject *parent)
    : QObject(parent)
{
}

void PressKeys::componentComplete()
{
    watch(qobject_cast<QQuickItem *>(parent()));
}

PressKeys::~PressKeys()
{
    if (m_item)
        m_item->removeEventFilter(this);
}

void PressKeys::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

bool PressKeys::isPressKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void PressKeys::watch(QQuickItem *item)
{
    if (m_item == item)
        return;
    if (m_item)
        m_item->removeEventFilter(this);
    m_item = item;
    if (m_item)
        m_item->installEventFilter(this);
}

bool PressKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item || !m_enabled)
        return QObject::eventFilter(watched, event);
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isPressKey(key->key(), key->modifiers()))
        return false;
    // The release and the repeats of a held key are taken too, so nothing below acts on them.
    key->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        Q_EMIT activated();
    return true;
}
