#include "platform/desktop/desktop.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

Desktop::UrlOpener &replacedOpener()
{
    static Desktop::UrlOpener opener;
    return opener;
}

} // namespace

bool Desktop::openUrl(const QUrl &url)
{
    if (!isOpenable(url))
        return false;
    if (const auto &opener = replacedOpener())
        return opener(url);
    // Qt starts the desktop's launcher (xdg-open or the portal) with the address as one argument.
    return QDesktopServices::openUrl(url);
}

bool Desktop::isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("spotify")) {
        static const QRegularExpression id(QStringLiteral("^spotify(:[A-Za-z0-9._-]+)+$"));
        return id.match(url.toString(QUrl::FullyEncoded)).hasMatch();
    }
    return false;
}

void Desktop::setUrlOpener(UrlOpener opener)
{
    replacedOpener() = std::move(opener);
}
