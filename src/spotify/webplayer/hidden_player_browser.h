#pragma once

#include "platform/browser/browser_process.h"
#include "spotify/webplayer/player_browser.h"
#include "spotify/webplayer/web_player_settings.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class PlayerLog;

// The browser that runs the web player page, out of sight, with a profile folder of its own under
// "spotify-player-profiles". Each start prunes the folders earlier starts left behind.
class HiddenPlayerBrowser : public PlayerBrowser
{
    Q_OBJECT
public:
    static QString profilesFolderName() { return QStringLiteral("spotify-player-profiles"); }

    HiddenPlayerBrowser(WebPlayerSettings settings, QString profilesFolder, PlayerLog &log, QObject *parent = nullptr);

    // Starts the browser on `url` and gives its process id. The address is not put on the
    // browser's command line, which every local user can read: the browser opens a launch page in
    // its private profile folder that forwards it there. Fails with SpotifyPlaybackError when no
    // browser is installed or it cannot be started.
    QCoro::Task<qint64> launchBrowser(QUrl url) override;
    // Removes the launch page.
    void pageLoaded() override;
    // Ends the browser and every helper it started; never fails.
    QCoro::Task<void> closeBrowser() override;
    void killBrowserNow() override;

    bool isBrowserRunning() const override { return m_running; }
    std::optional<qint64> pid() const { return m_pid; }
    // The profile folder of the last start.
    QString profileFolder() const { return m_profileFolder; }
    QString profilesFolder() const { return m_profilesFolder; }
    BrowserProcess &process() { return m_process; }

private:
    WebPlayerSettings m_settings;
    QString m_profilesFolder;
    PlayerLog &m_log;
    BrowserProcess m_process;
    bool m_running = false;
    std::optional<qint64> m_pid;
    QString m_profileFolder;
};
