#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Your Library's own pop-ups, in the kit's overlay layer: `LibraryOverlays.showSortMenu(...)`.
class LibraryOverlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The sort menu under `button`, with `entries` ([{value, label, current}]). Returns the menu;
    // its chosen(value) signal carries the choice, closed() its end. Null without a window.
    Q_INVOKABLE QObject *showSortMenu(QQuickItem *button, const QVariantList &entries);
};
