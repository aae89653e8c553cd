#pragma once

#include "ui/kit/covers/image_lru_cache.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class Clock;
class HttpClient;
class KitEnvironment;
class LocalCoverStore;

// Where every cover picture comes from: the bytes of an in-memory cover or of a web address
// (fetched once however many views wait for the same address), decoded small off the UI thread,
// and kept in memory caches. UI thread only; the kit's context holds the one its views use.
// Failures throw std::runtime_error; nothing is cached for a failed address, so the next request
// tries again.
class CoverImageLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 FullBudgetBytes = 100 * 1024 * 1024;
    static constexpr qint64 LiteBudgetBytes = 48 * 1024 * 1024;
    static constexpr qsizetype ThumbnailEntries = 64;
    static constexpr int ThumbnailSide = 48;
    static constexpr double ThumbnailBlurSigma = 3.2;
    static constexpr qint64 RequestTimeoutMs = 20'000;
    static constexpr qint64 MaxPictureBytes = 16 * 1024 * 1024;

    // Follows the environment's clock and performance mode; in-memory covers come from `localCovers`.
    CoverImageLoader(KitEnvironment &environment, const LocalCoverStore &localCovers, QObject *parent = nullptr);
    // On a clock of the caller's own (tests); without a store no in-memory cover is found.
    explicit CoverImageLoader(Clock &clock, const LocalCoverStore *localCovers = nullptr, QObject *parent = nullptr);
    ~CoverImageLoader() override;

    // The cover at a decode bucket (128, 256 or 512), from the byte-budgeted cache when there.
    QCoro::Task<QImage> cover(QString address, int bucket);
    // The 48 x 48 blurred thumbnail; the last 64 addresses stay cached.
    QCoro::Task<QImage> blurredThumbnail(QString address);
    // The cover squeezed into 48 x 48 pixels (never enlarged), not cached: the backdrops keep
    // what they make of it.
    QCoro::Task<QImage> smallSquare(QString address);

    std::optional<QImage> cachedCover(const QString &address, int bucket) const;
    void setLite(bool lite);
    const ImageLruCache &coverCache() const { return m_covers; }
    const ImageLruCache &thumbnailCache() const { return m_thumbnails; }
    void clearCaches();

    // An address the loader can fetch: http or https with a host, or an in-memory cover key.
    static bool isLoadableAddress(const QString &address);

private:
    struct PendingFetch;

    CoverImageLoader(Clock *clock, KitEnvironment *environment, const LocalCoverStore *localCovers, QObject *parent);
    QCoro::Task<QByteArray> bytesFor(QString address);
    QCoro::Task<void> runFetch(QString address, std::shared_ptr<PendingFetch> pending);
    HttpClient &client();
    Clock &clock() const;

    Clock *m_fixedClock;
    KitEnvironment *m_environment;
    const LocalCoverStore *m_localCovers;
    ImageLruCache m_covers;
    ImageLruCache m_thumbnails;
    QHash<QString, std::shared_ptr<PendingFetch>> m_inFlight;
    Clock *m_clientClock = nullptr;
    // Last, so it goes first: its waiting requests end while the rest of the loader still exists.
    std::unique_ptr<HttpClient> m_client;
};
