#pragma once

#include <QByteArray>
#include <QImage>

// Decodes cover bytes no larger than a view needs. Views ask at one of three bucket sizes, so
// covers of similar size share one decoded picture in the cache.
class CoverDecoder
{
public:
    static constexpr int SmallBucket = 128;
    static constexpr int MediumBucket = 256;
    static constexpr int LargeBucket = 512;
    static constexpr int BackdropSide = 48;

    // The bucket for a cover of `size` logical pixels: 128, 256, or 512 (also for a size that is no
    // number). Lite mode decodes a quarter smaller.
    static int bucketFor(double size, double devicePixelRatio, bool lite);
    static bool isBucket(int side) { return side == SmallBucket || side == MediumBucket || side == LargeBucket; }

    // The picture with its shorter side at `bucket` and its aspect ratio kept, turned upright by
    // its orientation tag; never enlarged. A null image when the bytes are no picture.
    static QImage decodeAtBucket(const QByteArray &bytes, int bucket);
    // The picture squeezed into side x side pixels, each side shrunk only when larger; a null image
    // when the bytes are no picture.
    static QImage decodeSquare(const QByteArray &bytes, int side);

    // Decoded pictures come in the formats the toolkit makes its textures from as they are (32-bit
    // RGB, premultiplied when the picture has alpha): in any other the toolkit would convert the
    // picture for the texture, a second copy of each cover beside the one the caches keep.
    static QImage textureReady(QImage image);
};
