/*
 * Runs the web player page in a separate browser process and records whether that process counts
 * as running. launchBrowser prunes old profile folders, writes a launch page into the chosen
 * folder and starts the process on it. That launch page is removed when the page has loaded, when
 * the process fails to start and on both ways of closing. The closing paths clear m_running before
 * they end the process, so the exit handler can tell a wanted end from a crash.
 */
#include "spotify/webplayer/hidden_player_browser.h"

#include "platform/browser/browser_profiles.h"
#include "platform/browser/launch_page.h"
#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/spotify_playback_error.h"

HiddenPlayerBrowser::HiddenPlayerBrowser(WebPlayerSettings settings, QString profilesFolder, PlayerLog &log, QObject *parent)
    : PlayerBrowser(parent)
    , m_settings(std::move(settings))
    , m_profilesFolder(std::move(profilesFolder))
    , m_log(log)
{
    // An exit during a start is not signalled either, because m_running turns true only after the
    // start succeeds; the caller learns of it from the exception.
    connect(&m_process, &BrowserProcess::exited, this, [this] {
        if (m_running)
            Q_EMIT browserExited();
    });
}

QCoro::Task<qint64> HiddenPlayerBrowser::launchBrowser(QUrl url)
{
    // Looked up first, so a missing browser leaves a running player and the profile folders
    // untouched.
    const std::optional<QString> executable = BrowserProcess::findBrowserExecutable();
    if (!executable)
        throw SpotifyPlaybackError(QStringLiteral("Install Google Chrome or Chromium to play this song."));
    // Must come before m_profileFolder is reassigned, because closing removes the launch page from
    // the folder it names.
    if (m_process.isRunning())
        co_await closeBrowser();

    BrowserProfiles::pruneProfiles(m_profilesFolder);
    m_profileFolder = BrowserProfiles::chooseProfileFolder(m_profilesFolder);

    const QUrl launchPage = LaunchPage::write(m_profileFolder, url);
    if (launchPage.isEmpty())
        throw SpotifyPlaybackError(QStringLiteral("The player didn\u2019t start. Try again."));

    BrowserProcess::LaunchOptions options;
    options.executable = *executable;
    options.url = launchPage.toString(QUrl::FullyEncoded);
    options.profileFolder = m_profileFolder;
    options.headless = m_settings.headless;
    options.noSandbox = m_settings.noSandbox;
    auto starting = m_process.start(options);
    const bool started = co_await std::move(starting);
    if (!started || !m_process.pid()) {
        LaunchPage::remove(m_profileFolder);
        throw SpotifyPlaybackError(QStringLiteral("The player didn\u2019t start. Try again."));
    }
    m_running = true;
    m_pid = m_process.pid();
    co_return *m_pid;
}

void HiddenPlayerBrowser::pageLoaded()
{
    LaunchPage::remove(m_profileFolder);
}

void HiddenPlayerBrowser::killBrowserNow()
{
    LaunchPage::remove(m_profileFolder);
    m_running = false;
    // The exchange empties m_pid, so a second close logs nothing.
    if (const std::optional<qint64> pid = std::exchange(m_pid, std::nullopt))
        m_log.log(QStringLiteral("closing the hidden player (process %1 and its helpers)").arg(*pid));
    m_process.killNow();
}

QCoro::Task<void> HiddenPlayerBrowser::closeBrowser()
{
    LaunchPage::remove(m_profileFolder);
    m_running = false;
    const std::optional<qint64> pid = std::exchange(m_pid, std::nullopt);
    if (pid)
        m_log.log(QStringLiteral("closing the hidden player (process %1 and its helpers)").arg(*pid));
    auto closing = m_process.close();
    co_await std::move(closing);
}
