#pragma once

#include <QQuickItem>
#include <QString>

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
