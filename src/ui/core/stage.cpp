#include "stage.h"

Stage::Stage(QObject *parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem *>(parent))
{
    if (m_item) {
        connect(m_item, &QQuickItem::parentChanged, this, &Stage::followParent);
        followParent();
        return;
    }
    // An animation or another plain object follows the item it belongs to.
    for (QObject *owner = parent ? parent->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(owner)) {
            m_parentStage = of(item);
            m_parentConnection = connect(m_parentStage, &Stage::activeChanged, this, &Stage::updateInherited);
            updateInherited();
            break;
        }
    }
}

Stage *Stage::qmlAttachedProperties(QObject *object)
{
    return new Stage(object);
}

Stage *Stage::of(QQuickItem *item)
{
    return qobject_cast<Stage *>(qmlAttachedPropertiesObject<Stage>(item, true));
}

void Stage::setActive(bool on)
{
    if (m_own == on)
        return;
    const bool before = active();
    m_own = on;
    if (active() != before)
        Q_EMIT activeChanged();
}

void Stage::followParent()
{
    disconnect(m_parentConnection);
    QQuickItem *parentItem = m_item ? m_item->parentItem() : nullptr;
    m_parentStage = parentItem ? of(parentItem) : nullptr;
    if (m_parentStage)
        m_parentConnection = connect(m_parentStage, &Stage::activeChanged, this, &Stage::updateInherited);
    updateInherited();
}

void Stage::updateInherited()
{
    const bool inherited = !m_parentStage || m_parentStage->active();
    if (inherited == m_inherited)
        return;
    const bool before = active();
    m_inherited = inherited;
    if (active() != before)
        Q_EMIT activeChanged();
}
