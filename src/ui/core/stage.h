#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// `Stage.active` on any item: false while the item or one of its ancestors was taken off stage
// (a hidden page, the main layer under the open now-playing overlay). Every decorative animation
// binds its running (or paused) state to it, so what nobody sees costs nothing. A holder takes its
// subtree off stage by writing `Stage.active: false` on its own item.
class Stage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Stage is an attached property: Stage.active.")
    QML_ATTACHED(Stage)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit Stage(QObject *parent = nullptr);

    static Stage *qmlAttachedProperties(QObject *object);
    // The attached object of an item, made on demand.
    static Stage *of(QQuickItem *item);

    // This item's own flag and its ancestors'.
    bool active() const { return m_own && m_inherited; }
    void setActive(bool on);

Q_SIGNALS:
    void activeChanged();

private:
    void followParent();
    void updateInherited();

    QPointer<QQuickItem> m_item;
    QPointer<Stage> m_parentStage;
    QMetaObject::Connection m_parentConnection;
    bool m_own = true;
    bool m_inherited = true;
};
