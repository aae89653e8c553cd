/*
 * Decodes cover bytes at a reduced size and in one of two pixel formats. Both decode functions
 * pass readScaled() a rule that maps the original size to the wanted one; bucketFor() picks the
 * bucket for an item's size on screen. Unreadable bytes give a null image.
 */
#include "ui/kit/covers/cover_decoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

QImage readScaled(const QByteArray &bytes, const auto &scaledSizeFor)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize original = reader.size();
    // With the size known from the header, the reader scales while reading and no full-size image
    // is returned.
    if (original.isValid())
        reader.setScaledSize(scaledSizeFor(original));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Without a header size some formats ignore the scaled size; shrink afterwards then.
    if (!original.isValid()) {
        const QSize wanted = scaledSizeFor(image.size());
        if (wanted != image.size())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return CoverDecoder::textureReady(std::move(image));
}

} // namespace

QImage CoverDecoder::textureReady(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

int CoverDecoder::bucketFor(double size, double devicePixelRatio, bool lite)
{
    // Lite mode asks for three quarters of the pixels: size 100 at ratio 2 needs 150 instead of
    // 200.
    const double v = size * devicePixelRatio * (lite ? 0.75 : 1.0);
    if (std::isnan(v))
        return LargeBucket;
    if (v <= SmallBucket)
        return SmallBucket;
    if (v <= MediumBucket)
        return MediumBucket;
    return LargeBucket;
}

QImage CoverDecoder::decodeAtBucket(const QByteArray &bytes, int bucket)
{
    return readScaled(bytes, [bucket](const QSize &size) {
        const int shorter = std::min(size.width(), size.height());
        // Never enlarges, and a zero side does not reach the division below. For bucket 300, 1000
        // x 600 becomes 500 x 300.
        if (shorter <= bucket || shorter <= 0)
            return size;
        const double scale = double(bucket) / shorter;
        return QSize(std::max(1, int(std::lround(size.width() * scale))),
                     std::max(1, int(std::lround(size.height() * scale))));
    });
}

QImage CoverDecoder::decodeSquare(const QByteArray &bytes, int side)
{
    return readScaled(bytes, [side](const QSize &size) {
        // Each side is capped by itself, without keeping proportions: for side 48, 600 x 400 is
        // squeezed to 48 x 48, while 600 x 30 becomes 48 x 30.
        return QSize(std::min(size.width(), side), std::min(size.height(), side));
    });
}
