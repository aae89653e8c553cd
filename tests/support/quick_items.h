#pragma once

#include <QAccessible>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QTest>

// The first item named `name` in the tree under `root` (itself included), in tree order; null
// when there is none. Screen tests find their items by objectName.
inline QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Every item named `name` under `root` that shows (it and every item above it visible and not faded
// to nothing), in tree order.
inline QList<QQuickItem *> shownItemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        if (child->objectName() == name)
            found.append(child);
        found.append(shownItemsNamed(child, name));
    }
    return found;
}

// The first item named `name` under `root` that shows, in tree order; null when none does.
inline QQuickItem *firstShownItemNamed(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = shownItemsNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// The item and every item above it are visible: it shows, unless something lies over it.
inline bool shownOnScreen(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return item != nullptr;
}

// Shown, and not faded out to nothing either.
inline bool shownAndOpaque(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() == 0)
            return false;
    }
    return item != nullptr;
}

// Presses an item the way a screen reader does, through its accessible press action.
inline void pressAccessibly(QQuickItem *item)
{
    QVERIFY(item);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
