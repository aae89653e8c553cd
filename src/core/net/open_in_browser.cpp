#include "core/net/open_in_browser.h"

#include "core/net/browser_open_error.h"
#include "platform/desktop/desktop.h"

#include <QUrl>

void openInBrowser(const QString &address)
{
    // Tolerant parsing keeps blanks and query characters inside the one address.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!Desktop::isOpenable(url))
        throw BrowserOpenError(QStringLiteral("This link can’t be opened."));
    if (!Desktop::openUrl(url))
        throw BrowserOpenError(QStringLiteral("Couldn’t open your browser."));
}
