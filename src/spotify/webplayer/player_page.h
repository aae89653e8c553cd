#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The page the hidden browser shows: it loads the service's web playback script, becomes the
// "Tallowen Player" device, and talks to the app only through GET requests below `basePath`
// ("/" + the path token it is given).
class PlayerPage
{
public:
    static QByteArray html(const QUrl &playbackScriptUrl, const QString &basePath);
};
