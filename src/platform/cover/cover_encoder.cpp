/*
 * Makes a square JPEG that stays within a byte limit by trying sizes and qualities from best to
 * worst until one fits. Files and byte arrays share one decoding step and one crop-and-encode
 * step; only bytes that are already a small enough JPEG go round them. The first failure ends the
 * work and comes back as a sentence in the result. The byte limit is the only state, set once by
 * the constructor.
 */
#include "platform/cover/cover_encoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>


namespace {
const QString NoPictureTools = QStringLiteral("Tallowen couldn't open its picture tools.");
const QString NotAPicture = QStringLiteral("That file isn't a picture Tallowen can open.");
const QString EmptyPicture = QStringLiteral("That picture is empty.");
const QString TooBig = QStringLiteral("That picture is too big to open.");
const QString CannotCrop = QStringLiteral("Couldn't crop that picture.");
const QString CannotResize = QStringLiteral("Couldn't resize that picture.");
const QString CannotSave = QStringLiteral("Couldn't save that picture as a JPEG.");
const QString TooDetailed = QStringLiteral("That picture is too detailed to fit Spotify's size limit.");
}

CoverEncoder::CoverEncoder(qsizetype byteLimit)
    : m_byteLimit(byteLimit)
{
}

CoverEncoder::Decoded CoverEncoder::decode(QImageReader &reader)
{
    // These settings and the scaled size below must be in place before read(), which does the
    // decoding.
    reader.setAutoTransform(true); // every EXIF orientation, mirrored ones included
    reader.setAllocationLimit(AllocationLimitMiB);
    if (!reader.canRead())
        return {{}, NotAPicture};

    // The header's size, read before any pixel is decoded.
    const QSize stored = reader.size();
    // Some formats give no size up front. The pixel check is then skipped, and the allocation
    // limit is what bounds the decoding.
    if (stored.isValid()) {
        if (stored.isEmpty())
            return {{}, EmptyPicture};
        // Multiplied in 64 bits, as 50000 by 50000 would overflow an int.
        const qint64 pixels = qint64(stored.width()) * stored.height();
        if (pixels > MaxDecodedPixels) {
            if (reader.format() != "jpeg")
                return {{}, TooBig};
            // Twice the largest cover side is all the detail the ladder can use.
            const double shortSide = std::min(stored.width(), stored.height());
            // An 8000 by 6000 JPEG has 48 million pixels; the factor is 1280 / 6000, which gives
            // about 1706 by 1280.
            const double factor = std::min(1.0, 2.0 * SizeLadder[0] / shortSide);
            const QSize scaled(std::max(1, int(stored.width() * factor)), std::max(1, int(stored.height() * factor)));
            // A long strip can still be too big: at 1000 by 50000 the short side is under 1280, so
            // the factor stays 1 and 50 million pixels remain.
            if (qint64(scaled.width()) * scaled.height() > MaxDecodedPixels)
                return {{}, TooBig};
            reader.setScaledSize(scaled);
        }
    }

    QImage image = reader.read();
    // canRead looks only at the start of the data, so a damaged picture can get this far and fail
    // here.
    if (image.isNull())
        return {{}, NotAPicture};
    if (image.width() == 0 || image.height() == 0)
        return {{}, EmptyPicture};
    return {std::move(image), {}};
}

CoverEncoder::Result CoverEncoder::encode(const QString &path) const
{
    // Asked before decoding, so a missing JPEG writer is not reported as a bad picture.
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        return {{}, NoPictureTools};

    QImageReader reader(path);
    Decoded decoded = decode(reader);
    if (!decoded.error.isEmpty())
        return {{}, decoded.error};
    return encodeImage(decoded.image);
}

CoverEncoder::Result CoverEncoder::fit(const QByteArray &bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A JPEG that fits is sent as it came: encoding it again only loses detail. It must still
    // decode, so the service never gets bytes that are no picture.
    if (bytes.size() <= m_byteLimit && reader.format() == "jpeg") {
        reader.setAllocationLimit(AllocationLimitMiB);
        // This decode is only a test and its pixels are dropped. The caller's own bytes go back,
        // so neither the crop nor the EXIF turn is applied on this path.
        if (!reader.read().isNull())
            return {bytes, {}};
        return {{}, NotAPicture};
    }
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        return {{}, NoPictureTools};
    // Detecting the format or size may have moved the buffer's position, so it is rewound and a
    // fresh reader starts at the first byte.
    buffer.seek(0);
    QImageReader again(&buffer);
    Decoded decoded = decode(again);
    if (!decoded.error.isEmpty())
        return {{}, decoded.error};
    return encodeImage(decoded.image);
}

CoverEncoder::Result CoverEncoder::encodeImage(const QImage &picture) const
{
    const int side = std::min(picture.width(), picture.height());
    // A 1000 by 600 picture has side 600 and is cut from x = 200, y = 0; an odd remainder is
    // rounded down.
    const QRect square((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    // JPEG has no transparency: see-through parts become white, as on a page, instead of the black
    // a plain conversion would give.
    QImage cropped(side, side, QImage::Format_RGB32);
    if (cropped.isNull())
        return {{}, CannotCrop};
    // A new QImage holds uninitialised pixels, so the fill has to come before the painting.
    cropped.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read or converted below.
        QPainter painter(&cropped);
        painter.drawImage(QPoint(0, 0), picture, square);
    }

    // Every quality is tried at one size before the next smaller one: 640 at 88, 78 and 65, then
    // 512 at 88. A change in either ladder's order changes which result wins.
    for (const int size : SizeLadder) {
        // Small pictures are never enlarged: a side of 600 is tried at 600, 512, 400 and 300.
        const int target = std::min(size, side);
        const QImage scaled = target == side
            ? cropped.convertToFormat(QImage::Format_RGB888)
            : cropped.scaled(target, target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
        if (scaled.isNull())
            return {{}, CannotResize};
        for (const int quality : QualityLadder) {
            QByteArray jpeg = encodeJpeg(scaled, quality);
            // An empty result is a failed encoding, not a large one, so smaller sizes are not
            // tried.
            if (jpeg.isEmpty())
                return {{}, CannotSave};
            if (jpeg.size() <= m_byteLimit)
                return {std::move(jpeg), {}};
        }
    }
    return {{}, TooDetailed};
}

QByteArray CoverEncoder::encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}
