/*
 * Turns a cover address into a decoded picture. bytesFor takes the bytes from the local store or
 * from a web fetch that requests for the same address share through m_inFlight; the decoding then
 * runs on a thread pool. Cover and thumbnail results go into a cache each, while small squares are
 * handed out uncached. After a wait, a cache is touched only if the loader still exists.
 */
#include "ui/kit/covers/cover_image_loader.h"

#include "core/net/http_client.h"
#include "ui/kit/covers/cover_decoder.h"
#include "ui/kit/covers/image_filters.h"
#include "ui/kit/covers/local_cover_store.h"
#include "ui/kit/env/kit_environment.h"

#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>
#include <QCoroSignal>

#include <stdexcept>

// One web fetch and the requests waiting for it. The map, runFetch and each waiter hold it by
// shared pointer, so it outlives its removal from m_inFlight. The other fields are read only once
// `done` is set.
struct CoverImageLoader::PendingFetch : QObject {
    Q_OBJECT
public:
    bool done = false;
    bool ok = false;
    QByteArray bytes;
    QString error;

Q_SIGNALS:
    void finished();
};

namespace {

HttpMessages coverMessages()
{
    // Never shown: a cover that does not load shows its placeholder.
    const QString text = QStringLiteral("The cover could not be loaded.");
    return {text, text, text, text};
}

// The bucket comes first, so the digits end at the first bar and two different pairs never share a
// key, even if the address holds a bar itself: 256 and "a|b" give "256|a|b".
QString coverKey(const QString &address, int bucket)
{
    return QString::number(bucket) + QLatin1Char('|') + address;
}

QImage blurredThumbnailOf(const QByteArray &bytes)
{
    const QImage decoded = CoverDecoder::decodeSquare(bytes, CoverImageLoader::ThumbnailSide);
    if (decoded.isNull())
        return {};
    const int side = CoverImageLoader::ThumbnailSide;
    // decodeSquare only shrinks, so a 200 x 20 picture arrives here as 48 x 20. Stretching it to
    // 48 x 48 gives every thumbnail the same size and the same relative blur.
    const QImage stretched = decoded.size() == QSize(side, side)
        ? decoded
        : decoded.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ImageFilters::gaussianBlur(stretched, CoverImageLoader::ThumbnailBlurSigma);
}

[[noreturn]] void throwUnreadable()
{
    throw std::runtime_error("The cover is no picture that can be read");
}

} // namespace

CoverImageLoader::CoverImageLoader(KitEnvironment &environment, const LocalCoverStore &localCovers, QObject *parent)
    : CoverImageLoader(nullptr, &environment, &localCovers, parent)
{
    const auto followQuality = [this, &environment] { setLite(environment.quality() == KitEnvironment::Quality::Lite); };
    connect(&environment, &KitEnvironment::qualityChanged, this, followQuality);
    // The signal tells only of later changes, so the present quality is applied once by hand.
    followQuality();
}

CoverImageLoader::CoverImageLoader(Clock &clock, const LocalCoverStore *localCovers, QObject *parent)
    : CoverImageLoader(&clock, nullptr, localCovers, parent)
{
}

// The public constructors each pass exactly one of clock and environment, and clock() relies on
// that. Covers are limited by bytes alone, thumbnails by count alone: 64 of them at 48 x 48 x 4
// bytes take 589,824 bytes.
CoverImageLoader::CoverImageLoader(Clock *clock, KitEnvironment *environment, const LocalCoverStore *localCovers,
                                   QObject *parent)
    : QObject(parent)
    , m_fixedClock(clock)
    , m_environment(environment)
    , m_localCovers(localCovers)
    , m_covers(ImageLruCache::Unlimited, FullBudgetBytes)
    , m_thumbnails(ThumbnailEntries, ImageLruCache::Unlimited)
{
}

// Defined here because destroying the members needs the full types of HttpClient and PendingFetch,
// which the header only declares.
CoverImageLoader::~CoverImageLoader() = default;

Clock &CoverImageLoader::clock() const
{
    return m_fixedClock ? *m_fixedClock : m_environment->clock();
}

HttpClient &CoverImageLoader::client()
{
    // The environment's clock may be swapped (tests); requests follow it from then on.
    Clock &current = clock();
    if (!m_client || m_clientClock != &current) {
        m_client = std::make_unique<HttpClient>(coverMessages(), current);
        m_clientClock = &current;
    }
    return *m_client;
}

void CoverImageLoader::setLite(bool lite)
{
    // Going to the smaller budget evicts the oldest covers at once; the thumbnails keep their own
    // limit.
    m_covers.setLimits(ImageLruCache::Unlimited, lite ? LiteBudgetBytes : FullBudgetBytes);
}

// Loads already under way are not stopped and still insert their pictures afterwards.
void CoverImageLoader::clearCaches()
{
    m_covers.clear();
    m_thumbnails.clear();
}

bool CoverImageLoader::isLoadableAddress(const QString &address)
{
    // A local key is tested first, as it need not read as a web URL. Only its form counts here:
    // bytesFor may still find no picture under it.
    if (LocalCoverStore::isKey(address))
        return true;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::optional<QImage> CoverImageLoader::cachedCover(const QString &address, int bucket) const
{
    return m_covers.peek(coverKey(address, bucket));
}

// The address is taken by value, so the coroutine keeps its own copy while it is suspended.
// Requests for one key that overlap share the fetch but decode separately; the later insert
// replaces the earlier.
QCoro::Task<QImage> CoverImageLoader::cover(QString address, int bucket)
{
    if (!CoverDecoder::isBucket(bucket))
        throw std::invalid_argument("No decode bucket");
    const QString key = coverKey(address, bucket);
    if (std::optional<QImage> hit = m_covers.take(key))
        co_return *hit;
    QPointer<CoverImageLoader> self(this);
    const QByteArray bytes = co_await bytesFor(address);
    QFuture<QImage> decoding = QtConcurrent::run(&CoverDecoder::decodeAtBucket, bytes, bucket);
    const QImage image = co_await decoding;
    if (image.isNull())
        throwUnreadable();
    // The loader may have gone during either wait. The caller still gets its picture, it is just
    // not cached.
    if (self)
        m_covers.insert(key, image);
    co_return image;
}

QCoro::Task<QImage> CoverImageLoader::blurredThumbnail(QString address)
{
    if (std::optional<QImage> hit = m_thumbnails.take(address))
        co_return *hit;
    QPointer<CoverImageLoader> self(this);
    const QByteArray bytes = co_await bytesFor(address);
    QFuture<QImage> blurring = QtConcurrent::run(&blurredThumbnailOf, bytes);
    const QImage image = co_await blurring;
    if (image.isNull())
        throwUnreadable();
    if (self)
        m_thumbnails.insert(address, image);
    co_return image;
}

// Uses no member after the first wait, so it needs no guard for a loader that has gone.
QCoro::Task<QImage> CoverImageLoader::smallSquare(QString address)
{
    const QByteArray bytes = co_await bytesFor(address);
    QFuture<QImage> decoding = QtConcurrent::run(&CoverDecoder::decodeSquare, bytes, int(CoverDecoder::BackdropSide));
    const QImage image = co_await decoding;
    if (image.isNull())
        throwUnreadable();
    co_return image;
}

QCoro::Task<QByteArray> CoverImageLoader::bytesFor(QString address)
{
    if (m_localCovers) {
        if (std::optional<QByteArray> local = m_localCovers->bytesFor(address))
            co_return *local;
    }
    // A key from an earlier run, or anything that is no web address: nothing to fetch.
    if (LocalCoverStore::isKey(address) || !isLoadableAddress(address))
        throw std::runtime_error("No picture under this address");

    std::shared_ptr<PendingFetch> pending = m_inFlight.value(address);
    if (!pending) {
        pending = std::make_shared<PendingFetch>();
        // Entered before the fetch starts, since runFetch runs at once up to its first wait and
        // takes the entry out when it ends. Entered afterwards, a fetch that ended straight away
        // would stay in the map.
        m_inFlight.insert(address, pending);
        runFetch(address, pending);
    }
    // A fetch that ended inside the call above has already emitted its signal, and waiting for it
    // now would never end.
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingFetch::finished);
    if (!pending->ok)
        throw std::runtime_error(pending->error.toStdString());
    // A copy: the task's result is moved out, and other views still read the same bytes.
    QByteArray bytes = pending->bytes;
    co_return bytes;
}

QCoro::Task<void> CoverImageLoader::runFetch(QString address, std::shared_ptr<PendingFetch> pending)
{
    HttpRequestOptions options;
    options.totalTimeoutMs = RequestTimeoutMs;
    options.maxBodyBytes = MaxPictureBytes;
    options.headers = {{"Accept", "image/*"}};
    try {
        QCoro::Task<HttpResponse> request = client().get(QUrl(address), options);
        const HttpResponse response = co_await std::move(request);
        // A 404, for example, reaches every waiter as the error "HTTP 404".
        if (response.status >= 400) {
            pending->error = QStringLiteral("HTTP %1").arg(response.status);
        } else {
            pending->ok = true;
            pending->bytes = response.body;
        }
    } catch (const HttpError &error) {
        pending->error = error.message();
    } catch (const std::exception &error) {
        pending->error = QString::fromUtf8(error.what());
    }
    // The order matters: `done` is set and the entry removed before the signal wakes the waiters,
    // so one that asks again at once starts a new fetch instead of joining this ended one.
    pending->done = true;
    if (m_inFlight.value(address) == pending)
        m_inFlight.remove(address);
    Q_EMIT pending->finished();
}

#include "cover_image_loader.moc"
