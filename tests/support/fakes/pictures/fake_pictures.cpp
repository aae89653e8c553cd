/*
 * Draws a PNG for an image path: the file name sets the size and the folders before it seed the
 * colour, so one picture asked for at two sizes keeps its colour.
 */
#include "support/fakes/pictures/fake_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

void FakePictures::serveOn(FakeServer &server)
{
    server.routePrefix("GET", QStringLiteral("/img/"), [](const FakeServer::Request &request) { return picture(request.path); });
}

FakeServer::Response FakePictures::picture(const QString &path)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)x"));
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const QRegularExpressionMatch match = number.match(fileName);
    // "300x200.png" gives 300, "5x5.png" is raised to 16, and a number too big for an int converts
    // to 0 and so also ends at 16.
    const int side = std::clamp(match.hasMatch() ? match.captured(1).toInt() : 250, 16, 1000);
    return square(path.section(QLatin1Char('/'), 0, -2), side);
}

FakeServer::Response FakePictures::square(const QString &seed, int side)
{
    const QByteArray hash = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha1);
    QImage image(side, side, QImage::Format_RGB32);
    // The casts keep bytes above 127 from turning negative; 255 gives the highest hue, 359.
    image.fill(QColor::fromHsv(quint8(hash[0]) * 359 / 255, 120 + quint8(hash[1]) % 90, 140 + quint8(hash[2]) % 100));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    FakeServer::Response response;
    response.body = buffer.data();
    response.contentType = "image/png";
    return response;
}
