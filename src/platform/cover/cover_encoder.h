#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

// Turns a picture file into the square JPEG that playlist covers and profile photos use: upright
// by its EXIF orientation, cut to a centred square, scaled down and encoded small enough for the
// music service's cover upload. Blocking; callers run it off the UI thread.
//
// The host encodes the files the user picks; the app fits the bytes it is handed before they go to
// the music service, so a picture from anywhere is sent small enough, or refused with a sentence.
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
    // Picture bytes as the upload takes them: a JPEG within the limit comes back as it is, any
    // other picture is encoded as a file would be, and bytes that are no picture are refused.
    Result fit(const QByteArray &bytes) const;

    // One JPEG encoding; empty when it fails.
    static QByteArray encodeJpeg(const QImage &image, int quality);

private:
    struct Decoded {
        QImage image;
        QString error;
    };
    static Decoded decode(QImageReader &reader);
    Result encodeImage(const QImage &picture) const;

    qsizetype m_byteLimit;
};
