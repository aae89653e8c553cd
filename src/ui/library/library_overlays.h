#pragma once

#include <QJSValue>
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

    // The sort menu under `button`, with `entries` ([{value, label, current}]); `onChosen` gets the
    // chosen value. Returns the menu (its closed() signal is its end); null without a window.
    Q_INVOKABLE QObject *showSortMenu(QQuickItem *button, const QVariantList &entries, const QJSValue &onChosen);
};
