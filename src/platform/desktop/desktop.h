#pragma once

#include <QUrl>

#include <functional>

// The desktop's own handlers for addresses. Only http and https addresses with a host and the app's
// "spotify:" ids are handed on, as one address and never through a shell; file: and every other
// scheme are refused.
class Desktop
{
public:
    using UrlOpener = std::function<bool(const QUrl &url)>;

    // False when the address is refused or the desktop could not start its handler.
    static bool openUrl(const QUrl &url);
    static bool isOpenable(const QUrl &url);

    // Tests replace the desktop's opener; an empty function puts it back.
    static void setUrlOpener(UrlOpener opener);
};
