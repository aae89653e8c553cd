#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Turns a picture file into the square JPEG that playlist covers and profile photos use: upright
// by its EXIF orientation, cut to a centred square, scaled down and encoded small enough for the
// music service's cover upload. Blocking; callers run it off the UI thread.
class CoverEncoder
{
public:
    struct Result {
        QByteArray jpeg;   // empty on failure
        QString error;     // a finished sentence for the user when `jpeg` is empty
    };

    static constexpr qsizetype ByteLimit = 184320;
    static constexpr int SizeLadder[] = {640, 512, 400, 300};
    static constexpr int QualityLadder[] = {88, 78, 65};
    // A picture whose header promises more pixels than this is refused before decoding, except a
    // JPEG, which its decoder reduces cheaply while decoding.
    static constexpr qint64 MaxDecodedPixels = 40'000'000;
    static constexpr int AllocationLimitMiB = 256;

    explicit CoverEncoder(qsizetype byteLimit = ByteLimit);

    Result encode(const QString &path) const;

    // One JPEG encoding; empty when it fails.
    static QByteArray encodeJpeg(const QImage &image, int quality);

private:
    struct Decoded {
        QImage image;
        QString error;
    };
    static Decoded decode(const QString &path);

    qsizetype m_byteLimit;
};
