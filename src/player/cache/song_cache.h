#pragma once

#include "core/async/pending_result.h"
#include "player/song_file_source.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class Clock;
class QNetworkAccessManager;

// The song cache: one file per song in the per-user cache folder, named after the percent-encoded
// track id plus ".mp3". A cached file is reused when larger than 10,000 bytes; otherwise the
// song's stream is downloaded into a ".part" file that is renamed when complete. One download per
// song at a time; callers of one song share it.
class SongCache final : public QObject, public SongFileSource
{
    Q_OBJECT
public:
    using StreamUrl = std::function<QUrl(const QString &trackId)>;

    // `folder` empty: the user's cache folder, with the earlier temp folders carried over by a
    // worker.
    SongCache(Clock &clock, StreamUrl streamUrl, QString folder = QString(), QObject *parent = nullptr);
    ~SongCache() override;

    static constexpr qint64 SmallestCachedBytes = 10000;  // reused only when larger
    static constexpr qint64 SmallestDownloadBytes = 10000; // accepted from this size on
    static constexpr qint64 MaxDownloadBytes = 64LL * 1024 * 1024;
    static constexpr qint64 ResponseTimeoutMs = 30000;
    static constexpr qint64 ChunkTimeoutMs = 20000;
    static constexpr qint64 DefaultBudgetBytes = 629145600;
    static constexpr qint64 PartFileMaxAgeMs = 3600 * 1000;
    static constexpr qint64 PruneDelayMs = 20000;

    QString folder() const { return m_folder; }
    // The file a song has (or will have) in the cache; empty for an id that cannot be a name.
    QString songPath(const QString &trackId) const;

    QCoro::Task<QString> songFile(Track track, bool redownload) override;

    // Trims the folder once: left-over ".part" files older than an hour go, and the most recently
    // used ".mp3" files are kept within `maxBytes`. Links, folders and files of others are never
    // touched, nor the file handed out last (it may be playing). Never fails.
    void prune(qint64 maxBytes = DefaultBudgetBytes);
    // Runs prune() once, 20 s from now on the clock.
    void schedulePrune();

    int downloadsInFlight() const { return int(m_downloads.size()); }

private:
    QCoro::Task<QString> download(QString trackId, QString songPath);

    Clock &m_clock;
    StreamUrl m_streamUrl;
    QString m_folder;
    QNetworkAccessManager *m_network;
    QHash<QString, std::shared_ptr<PendingResult<QString>>> m_downloads;
    QString m_lastHandedOut;
};
