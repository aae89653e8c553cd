/*
 * Finds the size part at the very end of an address and rebuilds it around the new size, leaving
 * everything before it untouched.
 */
#include "services/charts/apple_artwork.h"

#include <QRegularExpression>

namespace AppleArtwork {

QString resized(const QString &url, int pixels, const QString &ending)
{
    static const QRegularExpression size(QStringLiteral("\\d+x\\d+([a-z]{2})?(-\\d+)?\\.(png|jpe?g)$"));
    const QRegularExpressionMatch match = size.match(url);
    if (!match.hasMatch())
        return url;
    QString result = url;
    // For 480 pixels, "100x100bb.jpg" becomes "480x480bb.jpg"; crop code and quality are optional
    // groups that add nothing when absent.
    result.replace(match.capturedStart(), match.capturedLength(),
                   QStringLiteral("%1x%1").arg(pixels) + match.captured(1) + match.captured(2) + QLatin1Char('.')
                       + (ending.isEmpty() ? match.captured(3) : ending));
    return result;
}

} // namespace AppleArtwork
