#pragma once

#include "services/charts/fresh_drop.h"
#include "services/charts/fresh_drops_view.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

// The fresh drops as the Explore page's ticker gets them: the ticker's view model hands itself to
// loadFreshDrops once, and the loader fills it (from the cache at once, then from the feeds) for as
// long as it is shown. The FreshDropsLoader implements it.
class FreshDropsInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Fills the ticker; called once when a ticker is created. Leaves a ticker that is gone or no
    // longer shown alone.
    virtual QCoro::Task<void> loadFreshDrops(QPointer<FreshDropsView> ticker) = 0;
    // The last list with real drops this run; empty until a load has one.
    virtual QList<FreshDrop> memory() const = 0;
};
