#include "ui/kit/covers/cover_images.h"

#include "ui/kit/covers/cover_decoder.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/env/kit_environment.h"

#include <QQmlEngine>

CoverImages *CoverImages::create(QQmlEngine *engine, QJSEngine *)
{
    install(*engine);
    return new CoverImages;
}

void CoverImages::install(QQmlEngine &engine)
{
    const QString id = QString::fromLatin1(CoverImageProvider::ProviderId);
    if (!engine.imageProvider(id))
        engine.addImageProvider(id, new CoverImageProvider);
}

int CoverImages::bucketFor(double size, double devicePixelRatio) const
{
    return CoverDecoder::bucketFor(size, devicePixelRatio, KitEnvironment::instance().quality() == KitEnvironment::Quality::Lite);
}

QUrl CoverImages::coverSource(const QString &address, double size, double devicePixelRatio) const
{
    return coverSourceAt(address, bucketFor(size, devicePixelRatio));
}

QUrl CoverImages::thumbnailSource(const QString &address) const
{
    if (!CoverImageLoader::isLoadableAddress(address))
        return {};
    return providerUrl(CoverImageProvider::idFor({CoverImageProvider::Request::Kind::Thumbnail, 0, address}));
}

QUrl CoverImages::coverSourceAt(const QString &address, int bucket)
{
    if (!CoverImageLoader::isLoadableAddress(address))
        return {};
    return providerUrl(CoverImageProvider::idFor({CoverImageProvider::Request::Kind::Cover, bucket, address}));
}

QUrl CoverImages::providerUrl(const QString &id)
{
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(CoverImageProvider::ProviderId), id));
}
