#pragma once

#include "core/notify/property_change_relay.h"
#include "core/records/track.h"
#include "services/charts/charts_status.h"
#include "services/charts/country_chart.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The charts as the Trending page shows them: the load state, the sentence of a failed load, the
// charts in their fixed order (Spotify's global chart, the countries that loaded, the community
// list), the merged trending mix and the Spotify chart's week. `changed` follows every change
// (a load's start and its end); each property also has its own signal. The ChartsService
// implements it.
class ChartsServiceInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ loadStatus NOTIFY statusChanged)
    // "" unless the last load ended with no trending songs.
    Q_PROPERTY(QString errorText READ errorMessage NOTIFY errorTextChanged)
    Q_PROPERTY(QList<CountryChart> charts READ charts NOTIFY chartsChanged)
    Q_PROPERTY(QList<Track> trending READ trending NOTIFY trendingChanged)
    // The Spotify chart's latest date as year-month-day; "" until known.
    Q_PROPERTY(QString chartWeek READ chartWeek NOTIFY chartWeekChanged)

public:
    // ChartsStatus under the names QML can use: `ChartsService.Loading`.
    enum class Status { Idle, Loading, Ready, Error };
    Q_ENUM(Status)
    static_assert(int(Status::Idle) == int(ChartsStatus::idle) && int(Status::Loading) == int(ChartsStatus::loading)
                  && int(Status::Ready) == int(ChartsStatus::ready) && int(Status::Error) == int(ChartsStatus::error));

    using QObject::QObject;

    virtual ChartsStatus status() const = 0;
    Status loadStatus() const { return Status(int(status())); }
    virtual std::optional<QString> errorText() const = 0;
    QString errorMessage() const { return errorText().value_or(QString()); }
    virtual QList<CountryChart> charts() const = 0;
    virtual QList<Track> trending() const = 0;
    virtual QString chartWeek() const = 0;

    // Starts a load, or joins the running one; completes when its first pass is done. Without
    // force nothing happens while the last load is fresh and the mix is not empty.
    virtual QCoro::Task<void> refresh(bool force = false) = 0;

Q_SIGNALS:
    void changed();
    void statusChanged();
    void errorTextChanged();
    void chartsChanged();
    void trendingChanged();
    void chartWeekChanged();

private:
    PropertyChangeRelay m_relay{this, &ChartsServiceInterface::changed};
};
