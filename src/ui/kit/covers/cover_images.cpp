/*
 * Builds the image URLs that views hand to the cover provider, without loading anything itself. A
 * size becomes a decode bucket, then a provider id, then a URL; an address the loader could not
 * take gives an empty URL instead.
 */
#include "ui/kit/covers/cover_images.h"

#include "ui/kit/covers/cover_decoder.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

#include <QQmlEngine>

CoverImages::CoverImages(KitEnvironment &environment)
    : m_environment(&environment)
{
}

CoverImages *CoverImages::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns this one: it holds nothing but the way to the environment.
    return new CoverImages(KitContext::of(*engine).environment());
}

int CoverImages::bucketFor(double size, double devicePixelRatio) const
{
    // With the environment gone, the bucket is that of full quality.
    const bool lite = m_environment && m_environment->quality() == KitEnvironment::Quality::Lite;
    return CoverDecoder::bucketFor(size, devicePixelRatio, lite);
}

QUrl CoverImages::coverSource(const QString &address, double size, double devicePixelRatio) const
{
    return coverSourceAt(address, bucketFor(size, devicePixelRatio));
}

QUrl CoverImages::thumbnailSource(const QString &address) const
{
    if (!CoverImageLoader::isLoadableAddress(address))
        return {};
    // The 0 fills the bucket, which idFor leaves out for thumbnails.
    return providerUrl(CoverImageProvider::idFor({CoverImageProvider::Request::Kind::Thumbnail, 0, address}));
}

// The bucket goes in unchecked; the provider refuses an id whose bucket is not 128, 256 or 512.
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
