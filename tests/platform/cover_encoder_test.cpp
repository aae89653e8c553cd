/*
 * Feeds pictures to CoverEncoder, as files in a temporary folder or as bytes in memory, and
 * decodes the JPEG that comes back to check its size, colours and byte count. The free helpers
 * build the inputs: a coloured scene, the form a camera would store it in, noise, and the encoded
 * bytes of each. A Result either carries a jpeg or an error sentence with the jpeg left empty. The
 * ladder test takes its limits from CoverEncoder::encodeJpeg at run time, so it depends on the
 * same picture and quality giving the same bytes on each call.
 */
#include "platform/cover/cover_encoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each two of these colours differ by 160 or more in at least one channel, far above the tolerance
// of near(), so swapped or turned quarters cannot pass for one another.
const QColor Red(220, 30, 30);
const QColor Green(30, 200, 40);
const QColor Blue(30, 40, 220);
const QColor Yellow(240, 230, 30);

// An upright 240 x 160 photo: its centred square is split into four coloured quarters, the strips
// left and right of it (which the crop drops) are magenta.
QImage uprightPhoto()
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // The short side is 160, so the centred square starts at x = (240 - 160) / 2 = 40 and ends at
    // 200.
    painter.fillRect(40, 0, 80, 80, Red);
    painter.fillRect(120, 0, 80, 80, Green);
    painter.fillRect(40, 80, 80, 80, Blue);
    painter.fillRect(120, 80, 80, 80, Yellow);
    return image;
}

QImage rotated(const QImage &image, int degrees)
{
    // Positive degrees turn clockwise, as y grows downwards. transformed() shifts the result back
    // to the origin, so a quarter turn of 240 x 160 gives a whole 160 x 240 image.
    return image.transformed(QTransform().rotate(degrees));
}

// The pixels a camera stores for an upright scene when it tags the file with `orientation`.
QImage storedFor(const QImage &upright, int orientation)
{
    // Each case undoes what a reader does for that tag. Flips, the half turn, transpose and
    // transverse are their own inverse; 6 and 8 are not: a reader turns 6 by 90 degrees clockwise,
    // so the stored pixels are turned by 270, and the other way round for 8.
    switch (orientation) {
    case 2: return upright.mirrored(true, false);
    case 3: return rotated(upright, 180);
    case 4: return upright.mirrored(false, true);
    case 5: return rotated(upright, 90).mirrored(true, false); // transpose
    case 6: return rotated(upright, 270);
    case 7: return rotated(upright, 90).mirrored(false, true); // transverse
    case 8: return rotated(upright, 90);
    default: return upright;
    }
}

// A big-endian EXIF block holding only the orientation tag, placed right after the JPEG's start.
QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    // The explicit lengths are needed because the literals hold zero bytes, at which QByteArray
    // would otherwise stop. The final 8 is the offset of the first directory, directly behind this
    // header.
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                       // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // orientation, SHORT, count 1
    // A SHORT fills only the first two bytes of the four-byte value field, high byte first; the
    // two zeros after it are padding.
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // The segment length counts its own two bytes but not the marker. Here that is 6 + 26 + 2 =
    // 34, written as 0x00 0x22.
    const int length = payload.size() + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray encoded(const QImage &image, const char *format, int quality = 95)
{
    // The default quality keeps JPEG colour shifts well inside the tolerance of near(). For PNG
    // the quality steers only the compression, so pixels survive exactly.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage decoded(const QByteArray &jpeg)
{
    // Bytes that do not decode give a null image of size 0 x 0, so a size check on the result
    // fails instead of passing on nothing.
    return QImage::fromData(jpeg, "jpeg");
}

bool near(QColor actual, QColor expected)
{
    // Absorbs the loss of JPEG encoding. The comparison is strict: a channel that is off by 39
    // passes, one off by 40 does not. Alpha is not compared.
    const int tolerance = 40;
    return std::abs(actual.red() - expected.red()) < tolerance && std::abs(actual.green() - expected.green()) < tolerance
        && std::abs(actual.blue() - expected.blue()) < tolerance;
}

QImage noise(int width, int height)
{
    // Three bytes a pixel with no unused one, so each byte of a row can be filled at random. The
    // generator is not seeded here, so the pixels differ from run to run and the ladder test has
    // to measure its own picture.
    QImage image(width, height, QImage::Format_RGB888);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
            line[x] = uchar(random->bounded(256));
    }
    return image;
}

} // namespace

// The tests share one folder, so each picks its own file names; "gone.png" has to stay unwritten,
// as the row for a missing file relies on it.
class CoverEncoderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        // A failure ends the whole run through qFatal, since QVERIFY cannot be used in a function
        // that returns a value.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        // The file closes as this returns, which flushes the bytes before the encoder opens the
        // path.
        return path;
    }

private Q_SLOTS:
    void everyOrientationComesOutUpright_data()
    {
        QTest::addColumn<int>("orientation");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("orientation %d", orientation) << orientation;
    }

    void everyOrientationComesOutUpright()
    {
        QFETCH(int, orientation);
        const QImage stored = storedFor(uprightPhoto(), orientation);
        const QString path = write(QStringLiteral("o%1.jpg").arg(orientation), withOrientation(encoded(stored, "jpeg"), orientation));
        QImageReader probe(path);
        // Proves that the handmade tag is really read: only orientation 1 needs no transformation.
        // Without this, a malformed segment would show up as wrongly placed colours and point at
        // the encoder.
        QCOMPARE(probe.transformation() != QImageIOHandler::TransformationNone, orientation != 1);

        const CoverEncoder::Result result = CoverEncoder().encode(path);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        const QImage cover = decoded(result.jpeg);
        QCOMPARE(cover.size(), QSize(160, 160));
        // The four points are the middles of the 80-pixel quarters, away from the edges where JPEG
        // mixes neighbouring colours. Together they tell all eight orientations apart.
        QVERIFY(near(cover.pixelColor(40, 40), Red));
        QVERIFY(near(cover.pixelColor(120, 40), Green));
        QVERIFY(near(cover.pixelColor(40, 120), Blue));
        QVERIFY(near(cover.pixelColor(120, 120), Yellow));
    }

    void aLargePhotoGivesTheLargestCoverFromItsMiddle()
    {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::red);
        // The white area is exactly the centred square, x from 200 to 1399. The unnamed painter is
        // destroyed at the end of the statement, so painting is finished before the photo is
        // encoded.
        QPainter(&photo).fillRect(200, 0, 1200, 1200, Qt::white);
        const CoverEncoder::Result result = CoverEncoder().encode(write(QStringLiteral("large.png"), encoded(photo, "png")));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY(result.jpeg.size() <= CoverEncoder::ByteLimit);
        const QImage cover = decoded(result.jpeg);
        QCOMPARE(cover.size(), QSize(640, 640));
        // One cover pixel spans 1200 / 640 = 1.875 photo pixels, so a crop only a few pixels off
        // centre would bring red into column 1 or 638.
        QVERIFY(near(cover.pixelColor(1, 320), Qt::white));
        QVERIFY(near(cover.pixelColor(638, 320), Qt::white));
    }

    void aSmallPictureIsNeverEnlarged()
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const CoverEncoder::Result result = CoverEncoder().encode(write(QStringLiteral("small.bmp"), encoded(picture, "bmp")));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        // The short side, 100, sets the size because it is below the usual 640.
        QCOMPARE(decoded(result.jpeg).size(), QSize(100, 100));
    }

    void seeThroughPartsBecomeWhite()
    {
        QImage picture(120, 120, QImage::Format_ARGB32);
        // Transparent here means black with zero alpha, so merely dropping the alpha channel would
        // give black where white is expected.
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(0, 0, 60, 120, QColor(0, 0, 255, 255));
        const CoverEncoder::Result result = CoverEncoder().encode(write(QStringLiteral("clear.png"), encoded(picture, "png")));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        const QImage cover = decoded(result.jpeg);
        QVERIFY(near(cover.pixelColor(100, 60), Qt::white));
        QVERIFY(near(cover.pixelColor(20, 60), Qt::blue));
    }

    void aHugeJpegIsDecodedAtAReducedScale()
    {
        // 48 megapixels, over the decoding budget; one grey tone keeps the file and the test small.
        QImage photo(8000, 6000, QImage::Format_Grayscale8);
        photo.fill(128);
        const QString path = write(QStringLiteral("huge.jpg"), encoded(photo, "jpeg", 50));
        // Frees 48 MB of pixels before the encoder decodes the file.
        photo = QImage();
        const CoverEncoder::Result result = CoverEncoder().encode(path);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        // The reduced decode must keep a short side of at least 640, or the cover would come out
        // smaller. At an eighth of the scale, for example, 6000 still gives 750.
        QCOMPARE(decoded(result.jpeg).size(), QSize(640, 640));
    }

    void badFilesGiveTheirSentence_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("text file") << write(QStringLiteral("notes.txt"), "just some words, no picture\n")
                                   << "That file isn't a picture Tallowen can open.";
        QTest::newRow("picture name, text inside") << write(QStringLiteral("fake.jpg"), "still no picture")
                                                   << "That file isn't a picture Tallowen can open.";
        // Forty bytes begin like a JPEG but end before its picture size and pixels.
        QTest::newRow("truncated JPEG") << write(QStringLiteral("cut.jpg"), encoded(uprightPhoto(), "jpeg").left(40))
                                        << "That file isn't a picture Tallowen can open.";
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("gone.png")) << "That file isn't a picture Tallowen can open.";
        // At four bytes a pixel this would take 14.4 GB. It has a sentence of its own, apart from
        // the one for unreadable files.
        QTest::newRow("header claims 60000 x 60000")
            << QStringLiteral(TALLOWEN_TEST_DATA_DIR "/covers/huge_header.png") << "That picture is too big to open.";
    }

    void badFilesGiveTheirSentence()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        const CoverEncoder::Result result = CoverEncoder().encode(path);
        QVERIFY(result.jpeg.isEmpty());
        QCOMPARE(result.error, error);
    }

    void theLadderStopsAtTheFirstEncodingWithinTheLimit()
    {
        // Noise does not compress, so each step of the ladder gives a clearly smaller file.
        const QImage picture = noise(640, 640);
        // PNG is lossless and the picture is already a 640 square, so there is nothing to crop or
        // scale and the encoder's output can be compared byte for byte with encodeJpeg's.
        const QString path = write(QStringLiteral("noise.png"), encoded(picture, "png"));
        const QByteArray first = CoverEncoder::encodeJpeg(picture, 88);
        const QByteArray second = CoverEncoder::encodeJpeg(picture, 78);
        // The next checks need this: a limit of one byte below the first encoding must still admit
        // the second.
        QVERIFY(second.size() < first.size());

        // Exactly at the limit is accepted.
        QCOMPARE(CoverEncoder(first.size()).encode(path).jpeg, first);
        // One byte less and the next quality is used.
        QCOMPARE(CoverEncoder(first.size() - 1).encode(path).jpeg, second);

        // Past the last quality of a size, the next smaller size is tried.
        const QByteArray last = CoverEncoder::encodeJpeg(picture, 65);
        // This limit rules out quality 65 at 640, and with it the larger files of 78 and 88.
        const CoverEncoder::Result smaller = CoverEncoder(last.size() - 1).encode(path);
        QVERIFY2(smaller.error.isEmpty(), qPrintable(smaller.error));
        const int side = decoded(smaller.jpeg).width();
        // Which smaller size fits depends on the noise, so any of the three is accepted.
        QVERIFY(side == 512 || side == 400 || side == 300);

        // Nothing fits: the last sentence.
        const CoverEncoder::Result none = CoverEncoder(1000).encode(path);
        QVERIFY(none.jpeg.isEmpty());
        QCOMPARE(none.error, QStringLiteral("That picture is too detailed to fit Spotify's size limit."));
    }

    // Bytes handed to the app: a JPEG within the limit goes as it is, anything else is encoded as
    // a file would be, and what is no picture says so.
    void bytesAreFittedForTheUpload()
    {
        const QByteArray small = encoded(uprightPhoto(), "jpeg", 80);
        // The bytes must be identical, so a JPEG that fits is neither encoded again nor cropped,
        // although this one is 240 x 160.
        QCOMPARE(CoverEncoder().fit(small).jpeg, small);

        const CoverEncoder::Result fromPng = CoverEncoder().fit(encoded(uprightPhoto(), "png"));
        QVERIFY2(fromPng.error.isEmpty(), qPrintable(fromPng.error));
        const QImage square = decoded(fromPng.jpeg);
        QCOMPARE(square.size(), QSize(160, 160));
        QVERIFY(near(square.pixelColor(20, 20), Red));

        const QByteArray big = encoded(noise(900, 700), "jpeg", 100);
        // Guards the precondition: were this file within the limit, fit() would hand it back and
        // the checks below would test nothing of the ladder.
        QVERIFY(big.size() > CoverEncoder::ByteLimit);
        const CoverEncoder::Result fitted = CoverEncoder().fit(big);
        QVERIFY2(fitted.error.isEmpty(), qPrintable(fitted.error));
        QVERIFY(fitted.jpeg.size() <= CoverEncoder::ByteLimit);
        // The size the ladder ends on varies with the noise, so only the square shape is checked.
        QCOMPARE(decoded(fitted.jpeg).width(), decoded(fitted.jpeg).height());

        // The cut JPEG is well within the limit and starts correctly, so a small size and a JPEG
        // start are not enough to be passed on as it is.
        for (const QByteArray &bad : {QByteArrayLiteral("no picture at all"), small.left(40), QByteArray()}) {
            const CoverEncoder::Result refused = CoverEncoder().fit(bad);
            QVERIFY(refused.jpeg.isEmpty());
            QCOMPARE(refused.error, QStringLiteral("That file isn't a picture Tallowen can open."));
        }
    }
};

QTEST_GUILESS_MAIN(CoverEncoderTest)
#include "cover_encoder_test.moc"
