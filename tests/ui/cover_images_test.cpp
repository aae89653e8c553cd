// Cover decoding, the caches, the accent colour and backdrops, and loading over real loopback
// servers on a manual clock.

#include "core/net/http_request_options.h"
#include "support/manual_clock.h"
#include "support/queued_work.h"
#include "support/picture_bytes.h"
#include "support/fake_server.h"
#include "support/stall_server.h"
#include "support/task_probe.h"
#include "ui/kit/covers/cover_accent_colour.h"
#include "ui/kit/covers/cover_backdrop_cache.h"
#include "ui/kit/covers/cover_backdrop_renderer.h"
#include "ui/kit/covers/cover_decoder.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/covers/image_lru_cache.h"
#include "ui/kit/covers/local_cover_store.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QQuickTextureFactory>
#include <QTest>

#include <memory>

namespace {

// Four bytes a pixel in this format, which the sums of the byte budget test rely on.
QImage solid(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

FakeServer::Response picture(const QByteArray &bytes)
{
    FakeServer::Response response;
    response.body = bytes;
    response.contentType = "image/png";
    return response;
}

// Alternates real and manual time: the short wait lets sockets and queued work run, then the clock
// moves by stepMs so that timeouts can fall due. It gives up after 400 steps, 200 seconds of
// manual time at the default step, without reporting it, so callers check the probe afterwards.
template<typename T>
void driveUntilDone(ManualClock &clock, const std::shared_ptr<TaskProbe<T>> &probe, qint64 stepMs = 500)
{
    for (int step = 0; step < 400 && !probe->done; ++step) {
        QTest::qWait(5);
        clock.advance(stepMs);
    }
}

} // namespace

// Each test builds the clock, loader, caches and servers it needs, so nothing cached carries over
// to the next. Timeouts pass only when a test advances the manual clock, while loopback traffic
// needs the real event loop; that is why the network tests mix QTRY waits with calls to advance().
class CoverImagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeBuckets_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<int>("bucket");
        // The bucket is chosen by device pixels, size times ratio, rounded up to 128, 256 or 512:
        // 42 at ratio 1.5 is 63, which fits the smallest.
        QTest::newRow("list cover") << 42.0 << 1.5 << false << 128;
        QTest::newRow("exactly 128") << 128.0 << 1.0 << false << 128;
        QTest::newRow("just over 128") << 129.0 << 1.0 << false << 256;
        QTest::newRow("card at ratio 2") << 100.0 << 2.0 << false << 256;
        // Lite is not a plain step down: 200 device pixels still get 256 here, while the 170 of
        // the next row fall to 128.
        QTest::newRow("card at ratio 2, lite") << 100.0 << 2.0 << true << 256;
        QTest::newRow("lite drops a bucket") << 170.0 << 1.0 << true << 128;
        QTest::newRow("exactly 256") << 256.0 << 1.0 << false << 256;
        QTest::newRow("large at ratio 2") << 300.0 << 2.0 << false << 512;
        // 8000 device pixels are far above the largest bucket, which is the upper limit.
        QTest::newRow("huge") << 4000.0 << 2.0 << false << 512;
        // A size that cannot be compared is expected to get the largest bucket, like one that is
        // too big.
        QTest::newRow("not a number") << qQNaN() << 1.0 << false << 512;
    }
    void decodeBuckets()
    {
        QFETCH(double, size);
        QFETCH(double, ratio);
        QFETCH(bool, lite);
        QFETCH(int, bucket);
        QCOMPARE(CoverDecoder::bucketFor(size, ratio, lite), bucket);
    }

    // The bucket is the target for the shorter side and the other side follows in proportion. For
    // 1000 x 500 at 128, 500 becomes 128 and 1000 becomes 256; for 300 x 900 at 256, the height is
    // 900 * 256 / 300 = 768. A picture already below its bucket keeps its size.
    void decodingNeverEnlarges_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<int>("bucket");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("square, shrunk") << QSize(600, 600) << 128 << QSize(128, 128);
        QTest::newRow("small, kept") << QSize(100, 100) << 256 << QSize(100, 100);
        QTest::newRow("wide: the shorter side") << QSize(1000, 500) << 128 << QSize(256, 128);
        QTest::newRow("tall") << QSize(300, 900) << 256 << QSize(256, 768);
        QTest::newRow("large bucket") << QSize(600, 600) << 512 << QSize(512, 512);
    }
    void decodingNeverEnlarges()
    {
        QFETCH(QSize, original);
        QFETCH(int, bucket);
        QFETCH(QSize, decoded);
        QCOMPARE(CoverDecoder::decodeAtBucket(pictureBytes(original, Qt::red), bucket).size(), decoded);
        // JPEG can be scaled while it is read and PNG only afterwards, so both have to arrive at
        // the same size.
        QCOMPARE(CoverDecoder::decodeAtBucket(pictureBytes(original, Qt::red, "JPEG"), bucket).size(), decoded);
    }

    void squareDecodeAndBadBytes()
    {
        QCOMPARE(CoverDecoder::decodeSquare(pictureBytes(QSize(640, 480), Qt::blue), 48).size(), QSize(48, 48));
        // The width of 30 is below 48 and is not enlarged, while the height is still held to 48,
        // so a narrow picture gives a result that is not square.
        QCOMPARE(CoverDecoder::decodeSquare(pictureBytes(QSize(30, 100), Qt::blue), 48).size(), QSize(30, 48));
        QVERIFY(CoverDecoder::decodeAtBucket(QByteArray("<html>not a picture</html>"), 128).isNull());
        // Forty bytes hold the PNG signature and header but no pixel data: the format is
        // recognised and the decode must still come back null, not as a blank picture.
        QVERIFY(CoverDecoder::decodeSquare(pictureBytes(QSize(64, 64), Qt::blue).left(40), 48).isNull());
        QVERIFY(CoverDecoder::decodeSquare(QByteArray(), 48).isNull());
    }

    // What the cache keeps is what the toolkit's texture is made from: a picture it had to convert
    // first would be held twice while it shows.
    void decodedCoversAreTheTexturesOwnCopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("alpha");
        // The format needs an alpha channel for the fill's 120 to survive into the PNG.
        QImage translucent(QSize(300, 300), QImage::Format_ARGB32);
        translucent.fill(QColor(200, 40, 40, 120));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        translucent.save(&buffer, "PNG");
        // Qt reads a one-channel JPEG as an 8-bit grey image, yet its row expects RGB32, so the
        // decoder has to convert it.
        QImage grey(QSize(300, 300), QImage::Format_Grayscale8);
        grey.fill(90);
        QByteArray greyJpeg;
        QBuffer greyBuffer(&greyJpeg);
        greyBuffer.open(QIODevice::WriteOnly);
        grey.save(&greyBuffer, "JPEG");
        QTest::newRow("opaque PNG") << pictureBytes(QSize(300, 300), Qt::red) << false;
        QTest::newRow("JPEG") << pictureBytes(QSize(300, 300), Qt::red, "JPEG") << false;
        QTest::newRow("grey JPEG") << greyJpeg << false;
        QTest::newRow("PNG with alpha") << png << true;
    }

    void decodedCoversAreTheTexturesOwnCopy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, alpha);
        // Both ways in: the cover at its size bucket and the small square of the backdrops.
        const QImage decodings[] = {CoverDecoder::decodeAtBucket(bytes, CoverDecoder::SmallBucket),
                                    CoverDecoder::decodeSquare(bytes, CoverDecoder::BackdropSide)};
        for (const QImage &decoded : decodings) {
            QVERIFY(!decoded.isNull());
            // Opaque pictures must come out as RGB32 and translucent ones as premultiplied ARGB32,
            // the two formats this test expects a texture to take as they are.
            QCOMPARE(decoded.format(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            std::unique_ptr<QQuickTextureFactory> factory(QQuickTextureFactory::textureFactoryForImage(decoded));
            // Compares addresses, not pixels: equal pointers mean that the factory shares the
            // decoded buffer. constBits() is needed because bits() would detach a shared image and
            // give the address of a copy.
            QCOMPARE(factory->image().constBits(), decoded.constBits());
        }
    }

    // Three entries at most and no limit on bytes, so only the order of use decides what goes.
    // keys() lists the oldest first.
    void lruOrders()
    {
        ImageLruCache cache(3, ImageLruCache::Unlimited);
        const QImage tile = solid(QSize(4, 4), 0xFF000000);
        cache.insert(QStringLiteral("a"), tile);
        cache.insert(QStringLiteral("b"), tile);
        cache.insert(QStringLiteral("c"), tile);
        // Shown again, "a" is no longer the oldest: "b" goes.
        QVERIFY(cache.take(QStringLiteral("a")));
        cache.insert(QStringLiteral("d"), tile);
        // Taking "a" left b, c, a, so the fourth entry pushed out "b". take() hands out the
        // picture and keeps the entry.
        QCOMPARE(cache.keys(), (QStringList{"c", "a", "d"}));
        // Peeking does not change the order; replacing an entry makes it the newest.
        QVERIFY(cache.peek(QStringLiteral("c")));
        cache.insert(QStringLiteral("c"), tile);
        // Peeking left "c" the oldest; only the insert moved it to the end, without raising the
        // count or pushing anything out.
        QCOMPARE(cache.keys(), (QStringList{"a", "d", "c"}));
    }

    void lruKeepsItsByteBudget()
    {
        const QImage image = solid(QSize(100, 100), 0xFF112233); // 40,000 bytes
        // Only bytes count here: two pictures make 80,000 and fit, a third would make 120,000, so
        // the oldest has to go.
        ImageLruCache cache(ImageLruCache::Unlimited, 100'000);
        cache.insert(QStringLiteral("one"), image);
        cache.insert(QStringLiteral("two"), image);
        QCOMPARE(cache.bytes(), 80'000);
        cache.insert(QStringLiteral("three"), image);
        QCOMPARE(cache.keys(), (QStringList{"two", "three"}));
        QCOMPARE(cache.bytes(), 80'000);
        // Larger than the whole budget: not kept, and nothing else is pushed out for it.
        cache.insert(QStringLiteral("huge"), solid(QSize(200, 200), 0xFF000000));
        // The refused picture is 200 * 200 * 4 = 160,000 bytes. Making room for it first would
        // have emptied the cache for nothing.
        QCOMPARE(cache.keys(), (QStringList{"two", "three"}));
        // A smaller budget trims at once.
        cache.setLimits(ImageLruCache::Unlimited, 50'000);
        // Of the 80,000 bytes held, only one picture of 40,000 fits the new limit, and the newest
        // is the one kept.
        QCOMPARE(cache.keys(), QStringList{"three"});
        cache.remove(QStringLiteral("three"));
        QCOMPARE(cache.bytes(), 0);
    }

    // The loader starts with the full budget, and lite mode can be switched both ways while it
    // runs. The sizes are written out, so a changed constant in the loader fails here.
    void liteModeBudget()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        QCOMPARE(loader.coverCache().maxBytes(), CoverImageLoader::FullBudgetBytes);
        loader.setLite(true);
        QCOMPARE(loader.coverCache().maxBytes(), qint64(48) * 1024 * 1024);
        loader.setLite(false);
        QCOMPARE(loader.coverCache().maxBytes(), qint64(100) * 1024 * 1024);
    }

    void accentColour_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QRgb>("accent");
        // Grey has no hue of its own and the empty image below has no pixels, yet both must give a
        // colour; the two expected values differ, so the cases are not treated alike.
        QTest::newRow("grey") << solid(QSize(48, 48), 0xFF808080) << QRgb(0xFFF2D8A7);
        // Red stays at full while green and blue rise together to A4, so the colour gets lighter
        // and its hue stays at 0.
        QTest::newRow("pure red") << solid(QSize(48, 48), 0xFFFF0000) << QRgb(0xFFFFA4A4);
        QTest::newRow("no pixels") << QImage() << QRgb(0xFFE2AB56);
        // Bright blue already light enough after clamping? No: it is lightened too, hue kept.
        QTest::newRow("dark pixels score low") << solid(QSize(3, 1), 0xFF200000) << QRgb(0xFFFFA4A4);
    }
    void accentColour()
    {
        QFETCH(QImage, image);
        QFETCH(QRgb, accent);
        QCOMPARE(coverAccentColour(image).rgba(), accent);
    }

    void accentPrefersTheBrightSaturatedPixel()
    {
        // Every third pixel is scored: pixel 0 grey, pixel 3 green; pixel 1 (blue) is never looked at.
        QImage image(6, 1, QImage::Format_ARGB32);
        // Of the six pixels only 0 and 3 are scored, so the grey fill supplies a dull rival for
        // the green one.
        image.fill(0xFF808080);
        image.setPixel(1, 0, 0xFF0000FF);
        image.setPixel(3, 0, 0xFF00C000);
        const QColor accent = coverAccentColour(image);
        // Only the hue is compared, because the accent is lightened: 00C000 has hue 120, and one
        // degree is allowed for rounding to 8-bit channels.
        QVERIFY2(qAbs(accent.hsvHue() - 120) <= 1, qPrintable(accent.name()));
    }

    // One flat cover goes through both looks, so any difference between two pixels of a result
    // comes from the rendering and not from the picture.
    void backdropsHaveTheirLooks()
    {
        const QImage cover = solid(QSize(48, 48), 0xFF3060C0);
        const QImage wide = renderCoverBackdrop(cover, CoverBackdropRenderer::wide());
        QCOMPARE(wide.size(), QSize(192, 108));
        // Dimmed, and darker still in the vignette's far corner than at its centre.
        const QColor centre = wide.pixelColor(61, 49);
        // The last pixel of 192 x 108. The centre at (61, 49) lies left of and above the middle,
        // which makes this the corner farthest from it.
        const QColor corner = wide.pixelColor(191, 107);
        // 0xC0 is the cover's own blue, so anything lower shows the dimming.
        QVERIFY(centre.blue() < 0xC0);
        QVERIFY(corner.value() < centre.value());
        // The wide backdrop stays opaque, while the square one below fades from nearly opaque in
        // the middle to fully transparent in its corner.
        QCOMPARE(centre.alpha(), 255);

        const QImage square = renderCoverBackdrop(cover, CoverBackdropRenderer::square());
        QCOMPARE(square.size(), QSize(64, 64));
        QVERIFY(square.pixelColor(32, 32).alpha() > 240);
        QCOMPARE(square.pixelColor(0, 0).alpha(), 0);
        // Saturated 1.6 times: blue stays the strongest channel and red falls.
        const QColor middle = square.pixelColor(32, 32);
        // Saturation drives the channels away from their common grey: red starts at 0x30, below
        // it, and falls, while blue starts at 0xC0, above it, and rises.
        QVERIFY(middle.red() < 0x30);
        QVERIFY(middle.blue() > 0xC0);
    }

    void blurMirrorsItsEdges()
    {
        // A uniform picture stays uniform: the mirrored edges add no dark rim.
        const QImage blurred = renderCoverBackdrop(solid(QSize(48, 48), 0xFF808080), {64, 64, CoverBackdropRenderer::Style::Vignette, 6.0, 0.0, 1.0});
        QCOMPARE(blurred.size(), QSize(64, 64));
        // The vignette style still darkens the corner a little against (20, 20), so a difference
        // of up to 40 grey levels is allowed; the two need not be equal.
        QVERIFY(qAbs(qGray(blurred.pixel(0, 0)) - qGray(blurred.pixel(20, 20))) < 40);
    }

    void localCovers()
    {
        LocalCoverStore covers;
        // An address that is not a key of this store gives an empty result, not an error.
        QVERIFY(!covers.bytesFor(QStringLiteral("https://example.com/a.jpg")));
        QStringList keys;
        for (int i = 1; i <= 7; ++i)
            keys << covers.registerCover(QStringLiteral("pl%1").arg(i % 2), QByteArray::number(i));
        // The number in a key counts registrations across the whole store, not for each name: odd
        // i go to pl1 and even ones to pl0, so the seventh cover is pl1/7 although it is only the
        // fourth of pl1.
        QCOMPARE(keys.first(), QStringLiteral("tallowen-cover:pl1/1"));
        QCOMPARE(keys[6], QStringLiteral("tallowen-cover:pl1/7"));
        QCOMPARE(*covers.bytesFor(keys[6]), QByteArray("7"));
        QVERIFY(!covers.bytesFor(QStringLiteral("tallowen-cover:pl1/99")));
    }

    void providerAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loadable");
        QTest::newRow("https") << "https://img.example/a.jpg" << true;
        QTest::newRow("http") << "http://127.0.0.1:9/a.png" << true;
        QTest::newRow("local key") << "tallowen-cover:pl/3" << true;
        // Web addresses with a host and the local store's keys can load; other schemes, an https
        // address without a host and an empty text cannot.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///a.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void providerAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, loadable);
        QCOMPARE(CoverImageLoader::isLoadableAddress(address), loadable);
        using Kind = CoverImageProvider::Request::Kind;
        const QString id = CoverImageProvider::idFor({Kind::Cover, 256, address});
        // The encoded address holds no slash that could change the path.
        QCOMPARE(id.count(QLatin1Char('/')), 2);
        const auto parsed = CoverImageProvider::parseId(id);
        // An id can be made for any address, so parseId has to do the refusing: it must agree with
        // isLoadableAddress row by row.
        QCOMPARE(bool(parsed), loadable);
        if (parsed) {
            QCOMPARE(parsed->address, address);
            QCOMPARE(parsed->bucket, 256);
        }
        // section() takes the encoded address alone. Even for a loadable address, each id from
        // here on is wrong in its own way: 300 is not one of the buckets, "other" is not a known
        // kind, and the last one holds no encoded address.
        QVERIFY(!CoverImageProvider::parseId(QStringLiteral("cover/300/") + id.section(QLatin1Char('/'), 2)));
        QVERIFY(!CoverImageProvider::parseId(QStringLiteral("other/") + id.section(QLatin1Char('/'), 2)));
        QVERIFY(!CoverImageProvider::parseId(QStringLiteral("thumb/!!!")));
    }

    void oneRequestPerAddress()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        FakeServer server;
        server.route("GET", QStringLiteral("/cover.png"), picture(pictureBytes(QSize(600, 600), QColor(0x40, 0x80, 0xC0))));
        const QString address = server.url(QStringLiteral("/cover.png")).toString();

        // Three views at once, two of them at different buckets.
        auto small = startProbe(loader.cover(address, 128));
        auto large = startProbe(loader.cover(address, 512));
        auto thumb = startProbe(loader.blurredThumbnail(address));
        // All three loads were started before the event loop ran again, so the later two find the
        // first download still under way.
        QTRY_VERIFY(small->done && large->done && thumb->done);
        for (const auto &probe : {small, large, thumb}) {
            // Rethrowing gives access to the message of a failed load, so the test reports the
            // cause and not just a missing value.
            try {
                if (probe->error)
                    std::rethrow_exception(probe->error);
            } catch (const std::exception &error) {
                QFAIL(error.what());
            }
        }
        // The download is shared but the decoding is not: one set of bytes gives three sizes.
        QCOMPARE(server.requestCount(QStringLiteral("/cover.png")), 1);
        QCOMPARE(small->value->size(), QSize(128, 128));
        QCOMPARE(large->value->size(), QSize(512, 512));
        QCOMPARE(thumb->value->size(), QSize(48, 48));
        // The source is one flat colour in a lossless format, so the centre must come back
        // exactly, even after scaling.
        QCOMPARE(QColor(thumb->value->pixel(24, 24)), QColor(0x40, 0x80, 0xC0));

        // Decoded pictures come from the cache afterwards: no further request.
        auto again = startProbe(loader.cover(address, 128));
        QTRY_VERIFY(again->done);
        QCOMPARE(server.requestCount(QStringLiteral("/cover.png")), 1);
        // cachedCover answers at once from memory, with no probe to wait for.
        QVERIFY(loader.cachedCover(address, 128));
    }

    void failuresAreNotCached()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        FakeServer server;
        server.route("GET", QStringLiteral("/missing.png"), FakeServer::Response::text("gone", 404));
        // This one is answered normally, but its bytes are no picture: a failed decode must be
        // forgotten just as the 404 is.
        server.route("GET", QStringLiteral("/junk.png"), FakeServer::Response::text("<html>"));
        for (const QString &path : {QStringLiteral("/missing.png"), QStringLiteral("/junk.png")}) {
            const QString address = server.url(path).toString();
            auto first = startProbe(loader.cover(address, 128));
            QTRY_VERIFY(first->done);
            QVERIFY(first->error);
            auto second = startProbe(loader.cover(address, 128));
            QTRY_VERIFY(second->done);
            QVERIFY(second->error);
            // Two calls, two requests. A remembered failure would leave this at 1 and keep a cover
            // missing after the server has recovered.
            QCOMPARE(server.requestCount(path), 2);
        }
        // An in-memory key of an earlier run finds nothing, without a request.
        auto stale = startProbe(loader.cover(QStringLiteral("tallowen-cover:gone/1"), 128));
        QTRY_VERIFY(stale->done);
        QVERIFY(stale->error);
    }

    void localCoverLoadsWithoutNetwork()
    {
        ManualClock clock;
        LocalCoverStore covers;
        // The loader is given the store by pointer, so the store is declared first and outlives
        // it.
        CoverImageLoader loader(clock, &covers);
        const QString key = covers.registerCover(QStringLiteral("mine"), pictureBytes(QSize(300, 300), Qt::green));
        auto probe = startProbe(loader.cover(key, 256));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->value);
        QCOMPARE(probe->value->size(), QSize(256, 256));
    }

    void thumbnailCacheKeepsTheRecentlyShown()
    {
        ManualClock clock;
        LocalCoverStore covers;
        CoverImageLoader loader(clock, &covers);
        const QByteArray bytes = pictureBytes(QSize(60, 60), Qt::darkCyan);
        QStringList keys;
        // All 65 covers have the same bytes but keys of their own, so they take up separate
        // entries: the cache goes by address, not by content.
        for (int i = 0; i < 65; ++i)
            keys << covers.registerCover(QStringLiteral("thumbs"), bytes);
        // Waits for each thumbnail before returning, so the order of the calls is also the order
        // of use in the cache.
        const auto show = [&loader](const QString &key) {
            auto probe = startProbe(loader.blurredThumbnail(key));
            QTRY_VERIFY(probe->done);
            QVERIFY(probe->value);
            QCOMPARE(probe->value->size(), QSize(48, 48));
        };
        for (int i = 0; i < 64; ++i)
            show(keys[i]);
        // The first one shown again: the 65th address pushes out the second, not the first.
        show(keys[0]);
        show(keys[64]);
        const ImageLruCache &cache = loader.thumbnailCache();
        // The limit is 64 entries. After the first loop the cache is exactly full, so only the one
        // new address pushes anything out.
        QCOMPARE(cache.size(), 64);
        QVERIFY(cache.contains(keys[0]));
        QVERIFY(!cache.contains(keys[1]));
        QVERIFY(cache.contains(keys[64]));
    }

    void stalledCoverTimesOutAndCanBeRetried()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        StallServer stall(StallServer::Mode::NeverAnswer);
        const QString address = stall.url(QStringLiteral("/slow.png")).toString();

        auto first = startProbe(loader.cover(address, 256));
        // A different bucket of the same address joins the first download, so the two loads must
        // also fail together.
        auto waiting = startProbe(loader.cover(address, 128));
        QTRY_COMPARE(stall.connectionCount(), 1);
        // The request goes out after the connection; until then only the connect limit runs.
        QTRY_VERIFY(clock.nextDueMs() > clock.nowMs() + HttpRequestOptions{}.connectTimeoutMs);
        clock.advance(CoverImageLoader::RequestTimeoutMs - 1000);
        // Lets work that fell due during the advance run before the check; otherwise a timeout
        // that came too early would go unnoticed.
        runQueuedWork();
        QVERIFY(!first->done);
        // One second of the limit is left, which the 500 ms steps use up.
        driveUntilDone(clock, first);
        QTRY_VERIFY(waiting->done);
        QVERIFY(first->error);
        QVERIFY(waiting->error);
        // Neither load opened a connection of its own, not even when the shared one failed.
        QCOMPARE(stall.connectionCount(), 1);

        // Nothing is remembered of the failure: the next view asks again.
        auto retry = startProbe(loader.cover(address, 256));
        QTRY_COMPARE(stall.connectionCount(), 2);
        driveUntilDone(clock, retry);
        QVERIFY(retry->error);
    }

    void backdropLookups()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        CoverBackdropCache cache(loader);
        QSignalSpy changed(&cache, &CoverBackdropCache::changed);
        FakeServer server;
        // Serves any number under the prefix, so the loop below can ask for seventeen different
        // covers.
        server.routePrefix("GET", QStringLiteral("/covers/"), [](const FakeServer::Request &) {
            return picture(pictureBytes(QSize(200, 200), QColor(0xFF, 0, 0)));
        });
        const auto address = [&server](int i) { return server.url(QStringLiteral("/covers/%1.png").arg(i)).toString(); };

        // An empty address gives nothing and starts no load, so it adds nothing to the count of
        // changes below.
        QVERIFY(!cache.lookup(QString()));
        // Two lookups before the load ends: one load, nothing yet.
        QVERIFY(!cache.lookup(address(1)));
        QVERIFY(!cache.lookup(address(1)));
        QVERIFY(cache.isInFlight(address(1)));
        // changed comes once the entry is ready to be read, and only once for the two lookups.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(server.requestCount(QStringLiteral("/covers/1.png")), 1);
        const CoverBackdropImages *entry = cache.lookup(address(1));
        QVERIFY(entry);
        QCOMPARE(entry->wide.size(), QSize(192, 108));
        QCOMPARE(entry->square.size(), QSize(64, 64));
        // The same lightened colour that a pure red picture gives in the accentColour rows.
        QCOMPARE(entry->accent.rgba(), QRgb(0xFFFFA4A4));
        QVERIFY(!cache.isInFlight(address(1)));

        // The seventeenth address drops the first; looking it up again reloads it.
        for (int i = 2; i <= 17; ++i) {
            // Waiting for each load before the next lookup makes the entries arrive in the order
            // of their numbers, so it is certain that 1 is the oldest.
            cache.lookup(address(i));
            QTRY_COMPARE(changed.count(), i);
        }
        QCOMPARE(cache.addresses().size(), 16);
        // entry() only looks, whereas lookup() starts a load for what is missing, so these checks
        // ask the server for nothing.
        QVERIFY(!cache.entry(address(1)));
        QVERIFY(cache.entry(address(2)));
        QVERIFY(!cache.lookup(address(1)));
        QTRY_VERIFY(cache.entry(address(1)));
        QCOMPARE(server.requestCount(QStringLiteral("/covers/1.png")), 2);
        // Address 1 came back as the newest and 2, by then the oldest of the sixteen, made room.
        // The earlier entry() check on 2 therefore did not count as a use.
        QVERIFY(!cache.entry(address(2)));
    }

    void backdropTimeOutLeavesNothing()
    {
        ManualClock clock;
        CoverImageLoader loader(clock);
        CoverBackdropCache cache(loader);
        QSignalSpy changed(&cache, &CoverBackdropCache::changed);
        StallServer stall(StallServer::Mode::NeverAnswer);
        const QString address = stall.url(QStringLiteral("/art.jpg")).toString();

        QVERIFY(!cache.lookup(address));
        QTRY_COMPARE(stall.connectionCount(), 1);
        // Up to 100 steps of 500 ms, 50 seconds of manual time, with a short real wait after each
        // so that the timeout can work its way through to the cache.
        for (int step = 0; step < 100 && cache.isInFlight(address); ++step) {
            clock.advance(500);
            QTest::qWait(5);
        }
        QVERIFY(!cache.isInFlight(address));
        QVERIFY(!cache.entry(address));
        // A failed load does not emit changed, since there is nothing new to show.
        QCOMPARE(changed.count(), 0);
        QVERIFY(!cache.lookup(address));
        // The address is no longer marked as in flight, so the lookup above could start a second
        // load; a mark left behind would block the cover for good.
        QTRY_COMPARE(stall.connectionCount(), 2);
    }
};

QTEST_MAIN(CoverImagesTest)
#include "cover_images_test.moc"
