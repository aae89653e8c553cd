#pragma once

#include "ui/listening/stats_page_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The period Your stats shows, for as long as the app runs: it outlives the page when the user
// goes elsewhere and comes back, and is never saved.
class StatsSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StatsPageModel::Period period READ period WRITE setPeriod NOTIFY periodChanged)

public:
    using QObject::QObject;

    StatsPageModel::Period period() const { return m_period; }
    void setPeriod(StatsPageModel::Period period)
    {
        if (m_period == period)
            return;
        m_period = period;
        Q_EMIT periodChanged();
    }

Q_SIGNALS:
    void periodChanged();

private:
    StatsPageModel::Period m_period = StatsPageModel::Period::Month;
};
