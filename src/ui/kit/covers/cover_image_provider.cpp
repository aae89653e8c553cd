/*
 * Serves image requests by parsing the id, queueing the work on the loader's thread and returning
 * at once a response that is filled in later. The two threads meet only in SharedResult: load ends
 * in deliver, which stores the outcome under the mutex and signals the response if it still
 * exists. idFor and parseId are the two halves of one path format and have to change together.
 */
#include "ui/kit/covers/cover_image_provider.h"

#include "ui/kit/covers/cover_backdrop_cache.h"
#include "ui/kit/covers/cover_decoder.h"
#include "ui/kit/covers/cover_image_loader.h"

#include <QMutex>
#include <QPointer>

#include <QCoroTask>

#include <exception>
#include <memory>

namespace {

// The URL-safe alphabet uses '-' and '_' where plain base64 has '+' and '/', so the text never
// adds a slash for parseId to split on. The padding is left off: "a" becomes "YQ".
QString encodeAddress(const QString &address)
{
    return QString::fromLatin1(address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> decodeAddress(const QString &text)
{
    // Without the abort flag Qt skips characters outside the alphabet, and a damaged id would
    // decode to some other address. With it, "YQ!" is refused.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(decoded.decoded);
}

// What the response and the UI-thread load share. The response may go (the view moved on) while
// the load runs; the load then finds no response to tell.
struct SharedResult {
    // Guards the three fields below, which the UI thread writes and the response reads from other
    // threads.
    QMutex mutex;
    QQuickImageResponse *response = nullptr;
    QImage image;
    QString error;
};

class CoverImageResponse : public QQuickImageResponse
{
public:
    CoverImageResponse()
        : m_shared(std::make_shared<SharedResult>())
    {
        // Needs no lock, as nobody else has the shared result yet.
        m_shared->response = this;
    }
    ~CoverImageResponse() override
    {
        // Waits for a deliver that is just signalling this response; any later one finds null and
        // only stores its result.
        QMutexLocker lock(&m_shared->mutex);
        m_shared->response = nullptr;
    }

    std::shared_ptr<SharedResult> shared() const { return m_shared; }

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_shared->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_shared->image);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_shared->mutex);
        return m_shared->error;
    }

private:
    std::shared_ptr<SharedResult> m_shared;
};

// Holds the lock through the signal, so the response cannot be destroyed between the check and the
// emit. The mutex is not recursive: a slot called directly by this signal must not ask the
// response for its texture or error.
void deliver(const std::shared_ptr<SharedResult> &shared, const QImage &image, const QString &error)
{
    QMutexLocker lock(&shared->mutex);
    shared->image = image;
    // An empty error text means success to the toolkit, so a null image without a reason gets one.
    // A backdrop that is not cached yet ends up here.
    shared->error = image.isNull() && error.isEmpty() ? QStringLiteral("No picture") : error;
    if (shared->response)
        Q_EMIT shared->response->finished();
}

// Its arguments other than the loader are taken by value, because the caller's lambda is gone once
// the first wait suspends this coroutine.
QCoro::Task<void> load(CoverImageLoader &loader, QPointer<CoverBackdropCache> backdrops, CoverImageProvider::Request request,
                       std::shared_ptr<SharedResult> shared)
{
    using Kind = CoverImageProvider::Request::Kind;
    try {
        QImage image;
        if (request.kind == Kind::Cover) {
            QCoro::Task<QImage> task = loader.cover(request.address, request.bucket);
            image = co_await std::move(task);
        } else if (request.kind == Kind::Thumbnail) {
            QCoro::Task<QImage> task = loader.blurredThumbnail(request.address);
            // Backdrops are only looked up, not made: a missing entry or a cache that is gone
            // leaves the image null. The entry is read at once, with no wait in between during
            // which it could be evicted.
            image = co_await std::move(task);
        } else if (const CoverBackdropImages *entry = backdrops ? backdrops->entry(request.address) : nullptr) {
            image = request.kind == Kind::WideBackdrop ? entry->wide : entry->square;
        }
        deliver(shared, image, QString());
    } catch (const std::exception &error) {
        // The caller drops the task, so an exception that left this coroutine would reach nobody
        // and the view would never hear of the failure.
        deliver(shared, QImage(), QString::fromUtf8(error.what()));
    }
}

} // namespace

CoverImageProvider::CoverImageProvider(CoverImageLoader &loader, CoverBackdropCache &backdrops)
    : m_loader(&loader)
    , m_backdrops(&backdrops)
{
}

// The requested size is ignored, since the id already names the bucket or a kind of fixed size.
QQuickImageResponse *CoverImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    auto *response = new CoverImageResponse;
    std::shared_ptr<SharedResult> shared = response->shared();
    const std::optional<Request> request = parseId(id);
    // Called on the image reader's thread; the loaders live on the UI thread. Even a refusal is
    // told later, once the reader listens to the response.
    CoverImageLoader *loader = m_loader.data();
    if (!loader) {
        // The views' kit is going away.
        return response;
    }
    if (!request) {
        // Captures the shared result and not the response, which may be deleted before this runs.
        QMetaObject::invokeMethod(loader, [shared] { deliver(shared, QImage(), QStringLiteral("Unknown cover address")); },
                                  Qt::QueuedConnection);
        return response;
    }
    // Runs on the loader's thread, and only while the loader is there.
    QMetaObject::invokeMethod(
        loader, [loader, backdrops = m_backdrops, request = *request, shared] { load(*loader, backdrops, request, shared); },
        Qt::QueuedConnection);
    return response;
}

// Does not check the bucket, and uses it for covers only. A cover at 256 with the address "a"
// would read "cover/256/YQ".
QString CoverImageProvider::idFor(const Request &request)
{
    switch (request.kind) {
    case Request::Kind::Cover:
        return QStringLiteral("cover/%1/%2").arg(request.bucket).arg(encodeAddress(request.address));
    case Request::Kind::Thumbnail:
        return QStringLiteral("thumb/") + encodeAddress(request.address);
    case Request::Kind::WideBackdrop:
        return QStringLiteral("backdrop/wide/") + encodeAddress(request.address);
    case Request::Kind::SquareBackdrop:
        return QStringLiteral("backdrop/square/") + encodeAddress(request.address);
    }
    return {};
}

// Takes exactly the forms idFor writes: the number of parts has to match, so an extra slash makes
// the id unknown.
std::optional<CoverImageProvider::Request> CoverImageProvider::parseId(const QString &id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    Request request;
    QString encoded;
    if (parts.size() == 3 && parts[0] == QLatin1String("cover")) {
        bool ok = false;
        request.bucket = parts[1].toInt(&ok);
        // Refused here, a bad bucket such as 200 never gets as far as the loader, which throws on
        // it.
        if (!ok || !CoverDecoder::isBucket(request.bucket))
            return std::nullopt;
        request.kind = Request::Kind::Cover;
        encoded = parts[2];
    } else if (parts.size() == 2 && parts[0] == QLatin1String("thumb")) {
        request.kind = Request::Kind::Thumbnail;
        encoded = parts[1];
    } else if (parts.size() == 3 && parts[0] == QLatin1String("backdrop")
               && (parts[1] == QLatin1String("wide") || parts[1] == QLatin1String("square"))) {
        request.kind = parts[1] == QLatin1String("wide") ? Request::Kind::WideBackdrop : Request::Kind::SquareBackdrop;
        encoded = parts[2];
    } else {
        return std::nullopt;
    }
    const std::optional<QString> address = decodeAddress(encoded);
    // Checked after decoding, since valid base64 may hold any text and an id need not come from
    // idFor.
    if (!address || !CoverImageLoader::isLoadableAddress(*address))
        return std::nullopt;
    request.address = *address;
    return request;
}
