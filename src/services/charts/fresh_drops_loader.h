#pragma once

#include "core/appdata/app_data_folder.h"
#include "services/charts/fresh_drop.h"
#include "services/charts/fresh_drops_interface.h"
#include "services/charts/fresh_drops_view.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

class AudiusClient;
class Clock;

// The waits of the fresh-drops feeds, on the loader's Clock.
struct FreshDropsTimings {
    // Apple's RSS v2 albums feed before the legacy iTunes feed is tried.
    qint64 albumFeedCapMs = 10'000;
};

// Fills the Explore page's fresh-drops ticker: releases of the last 21 days from Apple's
// most-played album charts of India and the US, cached for a day in fresh_drops.json, with
// quotations about music between them. Keeps the last real list for every later ticker of the run.
class FreshDropsLoader : public FreshDropsInterface
{
    Q_OBJECT
public:
    static constexpr qint64 WindowMs = 21LL * 24 * 3600 * 1000;
    static constexpr qint64 CacheForMs = 24LL * 3600 * 1000;
    static constexpr int MaxDrops = 8;
    static QString fileName() { return QStringLiteral("fresh_drops.json"); }

    FreshDropsLoader(AppDataFolder appFolder, AudiusClient &webClient, Clock &clock, FreshDropsTimings timings = {},
                     QObject *parent = nullptr);
    ~FreshDropsLoader() override;

    // Fills the ticker; called once when a ticker is created.
    QCoro::Task<void> loadFreshDrops(QPointer<FreshDropsView> ticker) override;
    // At most eight releases of the window, India first, each title once. Never fails.
    QCoro::Task<QList<FreshDrop>> fetchNewAlbums();
    // The album objects ("name", "artistName", "artworkUrl100", "releaseDate", "url") of one
    // country's chart; empty when both feeds fail.
    QCoro::Task<QList<boost::json::object>> fetchCountryTopAlbums(QString code);

    void saveFreshDrops(const QList<FreshDrop> &drops);
    // Empty when the file is missing, broken or more than a day old.
    QList<FreshDrop> loadCachedFreshDrops() const;

    // The ticker's list at the clock's local hour.
    QList<FreshDrop> mixInQuotes(const QList<FreshDrop> &drops) const;
    // A quotation after every third drop that has another after it, starting with quotation
    // number localHour modulo 6; three quotations when there is no drop.
    static QList<FreshDrop> mixInQuotes(const QList<FreshDrop> &drops, int localHour);
    static const QList<FreshDrop> &quotations();

    // The last mixed list that held real drops; empty until a load has one.
    QList<FreshDrop> memory() const override { return m_memory; }

private:
    QCoro::Task<QList<boost::json::object>> requestAppleAlbums(QString code);
    QCoro::Task<QList<boost::json::object>> requestItunesAlbums(QString code);

    AppDataFolder m_appFolder;
    AudiusClient &m_webClient;
    Clock &m_clock;
    FreshDropsTimings m_timings;
    QList<FreshDrop> m_memory;
};
