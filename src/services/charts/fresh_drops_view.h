#pragma once

#include "services/charts/fresh_drop.h"

#include <QList>
#include <QObject>

// What the fresh-drops loader needs of the Explore page's ticker. The ticker implements it; the
// loader holds it weakly and leaves a ticker that is gone or no longer shown alone.
class FreshDropsView : public QObject
{
public:
    using QObject::QObject;

    virtual bool isShown() const = 0;
    virtual QList<FreshDrop> items() const = 0;
    // In one view update: the items become `items` and the index 0.
    virtual void showItems(const QList<FreshDrop> &items) = 0;
    // Whether the rotation timer runs.
    virtual bool isRotating() const = 0;
    virtual void startRotation() = 0;
};
