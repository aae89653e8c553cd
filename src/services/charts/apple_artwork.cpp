#include "services/charts/apple_artwork.h"

#include <QRegularExpression>

namespace AppleArtwork {

QString resized(const QString &url, int pixels, const QString &ending)
{
    static const QRegularExpression size(QStringLiteral("\\d+x\\d+(?:[a-z]{2})?(?:-\\d+)?\\.(png|jpe?g)$"));
    const QRegularExpressionMatch match = size.match(url);
    if (!match.hasMatch())
        return url;
    const QString extension = ending.isEmpty() ? match.captured(1) : ending;
    QString result = url;
    result.replace(match.capturedStart(), match.capturedLength(),
                   QStringLiteral("%1x%1bb.").arg(pixels) + extension);
    return result;
}

} // namespace AppleArtwork
