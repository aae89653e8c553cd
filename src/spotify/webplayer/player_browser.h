#pragma once

#include <QObject>
#include <QUrl>

#include <QCoroTask>

// Whatever runs the web player page: the hidden browser, or a scripted page in tests.
class PlayerBrowser : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts on `url` and gives the process id; fails with SpotifyPlaybackError.
    virtual QCoro::Task<qint64> launchBrowser(QUrl url) = 0;
    // Ends it and every helper it started; never fails.
    virtual QCoro::Task<void> closeBrowser() = 0;
    // Ends it and its helpers at once, synchronously: the app is about to be replaced.
    virtual void killBrowserNow() = 0;
    virtual bool isBrowserRunning() const = 0;
    // The page has loaded: whatever only served to get it there can go.
    virtual void pageLoaded() {}

Q_SIGNALS:
    // It ended without being closed (it crashed or was killed).
    void browserExited();
};
