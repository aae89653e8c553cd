#pragma once

#include <QPointer>
#include <QQuickAsyncImageProvider>

#include <optional>

class CoverBackdropCache;
class CoverImageLoader;

// The app's one image provider for covers, image://tallowen/<kind>/...:
//   cover/<bucket>/<address>    the cover decoded at 128, 256 or 512
//   thumb/<address>             the 48 x 48 blurred thumbnail
//   backdrop/wide/<address>     the now-playing backdrops, once CoverBackdropCache has them
//   backdrop/square/<address>
// The address is written in URL-safe base64, so no address can change what the path means. The
// loading itself runs on the UI thread, in the loader and the backdrops of the engine's KitContext;
// the provider only hands it over.
class CoverImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *ProviderId = "tallowen";

    struct Request {
        enum class Kind { Cover, Thumbnail, WideBackdrop, SquareBackdrop };
        Kind kind = Kind::Cover;
        int bucket = 0;
        QString address;
    };

    // Made on the UI thread, where the loads run.
    CoverImageProvider(CoverImageLoader &loader, CoverBackdropCache &backdrops);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    static QString idFor(const Request &request);
    static std::optional<Request> parseId(const QString &id);

private:
    QPointer<CoverImageLoader> m_loader;
    QPointer<CoverBackdropCache> m_backdrops;
};
