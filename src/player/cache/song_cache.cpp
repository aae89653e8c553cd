/*
 * Hands out songs as local files, downloads those the folder lacks and trims the folder by size.
 * `songFile` returns a cached file or joins the download already running for that track, so
 * simultaneous requests share one transfer. `download` streams the reply into a `.part` file and
 * renames it once its checks pass. `prune` removes songs by modification time but spares the path
 * `songFile` handed out last.
 */
#include "player/cache/song_cache.h"

#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/time/clock.h"
#include "player/cache/song_cache_folder.h"
#include "services/audius/audius_client.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

bool allowedAddress(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// What one transfer ended with.
struct Transfer {
    // Stays -1 until the first accepted body data opens the part file.
    int fd = -1;
    qint64 bytes = 0;
    // Holds the first failure; once set, no more data is written.
    std::exception_ptr error;
    // Zero means that no time-out is running.
    Clock::TimerId timer = 0;
};

} // namespace

SongCache::SongCache(Clock &clock, StreamUrl streamUrl, QString folder, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_streamUrl(std::move(streamUrl))
    , m_network(new QNetworkAccessManager(this))
{
    if (folder.isEmpty()) {
        m_folder = SongCacheFolder::path();
        // Moving the songs of an earlier folder may copy hundreds of megabytes across file
        // systems: a worker does it. A song asked for before it arrives is fetched again, and the
        // carry-over then keeps the new file.
        if (!m_folder.isEmpty())
            QThreadPool::globalInstance()->start([folder = m_folder] {
                // The worker has its own copy of the folder name and doesn't touch the cache
                // object, which may be gone before the copying ends.
                SongCacheFolder::carryOver(SongCacheFolder::earlierFolders(), folder);
            });
    } else {
        m_folder = folder;
    }
    // Redirects may move from HTTP to HTTPS but not from HTTPS down to HTTP.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

SongCache::~SongCache() = default;

// An empty result means the track can't be cached, either because its id gives no file name or
// because there is no folder.
QString SongCache::songPath(const QString &trackId) const
{
    const QString name = SongCacheFolder::fileNameFor(trackId);
    if (name.isEmpty() || m_folder.isEmpty())
        return {};
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".mp3");
}

QCoro::Task<QString> SongCache::songFile(Track track, bool redownload)
{
    const QString trackId = track.id;
    const QString path = songPath(trackId);
    if (path.isEmpty())
        throw std::runtime_error("The song has no usable cache file name");

    if (redownload) {
        // The old file goes before the transfer starts, so the cache can't serve it again if the
        // new download fails.
        if (SongCacheFolder::regularFile(path))
            ::unlink(QFile::encodeName(path).constData());
    } else if (const auto cached = SongCacheFolder::regularFile(path); cached && cached->size > SmallestCachedBytes) {
        // Reached only by files larger than SmallestCachedBytes; smaller ones count as missing and
        // are fetched again.
        SongCacheFolder::touch(path, m_clock.nowMs());
        m_lastHandedOut = path;
        co_return path;
    }

    // Also reached by a redownload, which joins a running transfer of the same track and doesn't
    // start a second one writing the same part file.
    std::shared_ptr<PendingResult<QString>> pending = m_downloads.value(trackId);
    if (!pending) {
        // The download runs up to its first wait inside `start`. If it ends there, its `Forget`
        // has already removed the entry, so inserting it afterwards would leave a finished result
        // that later calls would join.
        pending = PendingResult<QString>::start(download(trackId, path));
        // A download that failed before any network wait has already ended.
        if (!pending->isFinished())
            m_downloads.insert(trackId, pending);
    }
    auto waiting = pending->wait();
    QString file = co_await waiting;
    m_lastHandedOut = file;
    co_return file;
}

QCoro::Task<QString> SongCache::download(QString trackId, QString songPath)
{
    QPointer<SongCache> self(this);
    // The entry goes when the download ends, whichever way.
    struct Forget {
        // Guarded, because the cache may be destroyed while the download is suspended. As the
        // removal sits in a destructor, it happens on a normal return and on a throw alike.
        QPointer<SongCache> cache;
        QString trackId;
        ~Forget()
        {
            if (cache)
                cache->m_downloads.remove(trackId);
        }
    } forget{self, trackId};
    const HttpMessages messages = AudiusClient::messages();
    const QUrl url = m_streamUrl(trackId);
    if (!url.isValid() || !allowedAddress(url))
        throw HttpError(HttpError::Kind::Network, QStringLiteral("Address not allowed"), messages.network, url);

    // Lies beside the final file, so the closing rename stays within one file system. `prune`
    // recognises abandoned ones by this ending.
    const QString partPath = songPath + QStringLiteral(".part");
    const QByteArray part = QFile::encodeName(partPath);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpClient::defaultUserAgent());
    QPointer<QNetworkReply> reply = m_network->get(request);
    auto transfer = std::make_shared<Transfer>();
    auto pending = std::make_shared<PendingResult<int>>();
    // A local reference, so neither the callbacks nor the code after the wait reach the clock
    // through `this`.
    Clock &clock = m_clock;

    // Keeps only the first error. The abort is queued because this may run inside one of the
    // reply's own signals, and `abort` emits `finished` at once. That signal then settles
    // `pending`, so nothing is settled here.
    auto fail = [transfer, reply, pending](std::exception_ptr error) {
        if (transfer->error || pending->isFinished())
            return;
        transfer->error = std::move(error);
        if (reply && !reply->isFinished())
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // Replaces the running deadline with a new one. Since every batch of data arms it again, it
    // limits the silence between batches and not the length of the whole download.
    auto arm = [&clock, transfer, reply, url, messages, fail](qint64 delayMs) {
        if (transfer->timer)
            clock.cancel(transfer->timer);
        transfer->timer = clock.singleShot(delayMs, reply, [transfer, url, messages, fail] {
            // Cleared first, since a timer that has fired must not be cancelled later.
            transfer->timer = 0;
            fail(std::make_exception_ptr(HttpError(HttpError::Kind::Timeout, QStringLiteral("The download timed out"),
                                                   messages.timeout, url)));
        });
    };
    auto onData = [transfer, reply, url, messages, fail, arm, part] {
        if (!reply || transfer->error)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400)
            return; // a redirect's own body
        if (status >= 400) {
            // The body of an error page is not written, so it can't end up as a song.
            fail(std::make_exception_ptr(HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(status),
                                                   messages.status, url, status)));
            return;
        }
        if (transfer->fd < 0) {
            // Emptied first; the new file is created, never opened through a planted link.
            ::unlink(part.constData());
            transfer->fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (transfer->fd < 0) {
                fail(std::make_exception_ptr(std::runtime_error("The song file couldn’t be written")));
                return;
            }
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(64 * 1024);
            if (chunk.isEmpty())
                break;
            // Checked before writing, so the part file can't grow past the limit; a download of
            // exactly MaxDownloadBytes still passes.
            if (transfer->bytes + chunk.size() > SongCache::MaxDownloadBytes) {
                fail(std::make_exception_ptr(HttpError(HttpError::Kind::TooLarge, QStringLiteral("The download is too large"),
                                                       messages.badBody, url)));
                return;
            }
            // A short write, as on a full disk, counts as failure and isn't continued.
            if (::write(transfer->fd, chunk.constData(), size_t(chunk.size())) != chunk.size()) {
                fail(std::make_exception_ptr(std::runtime_error("The song file couldn’t be written")));
                return;
            }
            transfer->bytes += chunk.size();
        }
        arm(SongCache::ChunkTimeoutMs);
    };
    // Once headers arrive the limit for gaps in the data applies; a redirect returns to the
    // response limit, because another address has to answer first.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [arm] { arm(SongCache::ChunkTimeoutMs); });
    connect(reply, &QNetworkReply::readyRead, reply, onData);
    connect(reply, &QNetworkReply::redirected, reply, [arm] { arm(SongCache::ResponseTimeoutMs); });
    connect(reply, &QNetworkReply::finished, reply, [pending, onData, reply, transfer] {
        // Fetches what is still buffered before the waiting coroutine goes on.
        if (reply && !transfer->error && reply->error() == QNetworkReply::NoError)
            onData();
        // Settled after failures too, as the coroutine waits for this alone. The value carries
        // nothing; the outcome is in `transfer` and the reply.
        pending->settle(0);
    });
    arm(ResponseTimeoutMs);

    auto finished = pending->wait();
    co_await finished;
    // The last `onData` may have armed the timer once more, so it is cancelled after the wait.
    if (transfer->timer)
        clock.cancel(transfer->timer);
    transfer->timer = 0;
    // Closing can report a write error that was held back until now; an error found earlier takes
    // precedence.
    if (transfer->fd >= 0 && ::close(transfer->fd) != 0 && !transfer->error)
        transfer->error = std::make_exception_ptr(std::runtime_error("The song file couldn’t be written"));
    transfer->fd = -1;

    std::exception_ptr error = transfer->error;
    if (!error && reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Without a length header this is 0 and the completeness check is skipped. If 5000000
        // bytes were announced and 4200000 arrived, the download counts as stopped early.
        const qint64 announced = length.isValid() ? length.toLongLong() : 0;
        // Catches an error status that `onData` didn't report, for instance when the reply had no
        // body.
        if (status >= 400) {
            error = std::make_exception_ptr(HttpError(HttpError::Kind::Status, QStringLiteral("HTTP %1").arg(status),
                                                      messages.status, url, status));
        } else if (announced >= 1 && transfer->bytes < announced) {
            error = std::make_exception_ptr(HttpError(HttpError::Kind::Network, QStringLiteral("The download stopped early"),
                                                      messages.network, url));
        } else if (reply->error() != QNetworkReply::NoError) {
            error = std::make_exception_ptr(HttpError(HttpError::Kind::Network, reply->errorString(), messages.network, url));
        } else if (transfer->bytes < SmallestDownloadBytes) {
            error = std::make_exception_ptr(std::runtime_error("The download came back empty"));
        }
    }
    if (reply)
        reply->deleteLater();
    // The rename swaps the file in as one step, so a half-written song doesn't appear under the
    // final name.
    if (!error && ::rename(part.constData(), QFile::encodeName(songPath).constData()) != 0)
        error = std::make_exception_ptr(std::runtime_error("The song file couldn’t be written"));
    if (error) {
        ::unlink(part.constData());
        std::rethrow_exception(error);
    }
    co_return songPath;
}

void SongCache::prune(qint64 maxBytes)
{
    if (m_folder.isEmpty())
        return;
    const QByteArray folder = QFile::encodeName(m_folder);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // This descriptor belongs to `dir` and is closed with it, so it must not be closed separately.
    const int fd = ::dirfd(dir);
    // Younger part files are left alone, as a download may still be writing them.
    const qint64 cutoffMs = m_clock.nowMs() - PartFileMaxAgeMs;
    // Reduced to the bare file name, because directory entries are compared without their folder.
    const QByteArray protectedName = m_lastHandedOut.isEmpty() ? QByteArray()
                                                               : QFile::encodeName(m_lastHandedOut.section(QLatin1Char('/'), -1));
    struct Song {
        QByteArray name;
        qint64 size;
        qint64 modifiedMs;
    };
    std::vector<Song> songs;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat st {};
        // Links are looked at, never followed; only our own plain files count.
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (name.endsWith(".part")) {
            if (modifiedMs < cutoffMs)
                ::unlinkat(fd, name.constData(), 0);
        } else if (name.endsWith(".mp3")) {
            songs.push_back({name, qint64(st.st_size), modifiedMs});
        }
    }
    // Newest first, with equal times ordered by name so that the result doesn't depend on the
    // directory's order.
    std::stable_sort(songs.begin(), songs.end(), [](const Song &a, const Song &b) {
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs > b.modifiedMs : a.name < b.name;
    });
    qint64 sum = 0;
    // Deleted songs stay in the sum, so everything older than the first one over the limit goes
    // too. With a limit of 100 and sizes 60, 30, 20 and 10, the sums are 60, 90, 110 and 120, and
    // the last two are removed. The protected song counts as well but stays, so the folder may
    // remain above the limit.
    for (const Song &song : songs) {
        sum += song.size;
        if (sum > maxBytes && song.name != protectedName)
            ::unlinkat(fd, song.name.constData(), 0);
    }
    ::closedir(dir);
}

void SongCache::schedulePrune()
{
    m_clock.singleShot(PruneDelayMs, this, [this] { prune(); });
}
