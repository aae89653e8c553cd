#pragma once

#include "core/async/pending_result.h"
#include "spotify/playback/spotify_playback_interface.h"
#include "spotify/webplayer/player_log.h"
#include "spotify/webplayer/web_player_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>

class AppDataFolder;
class Clock;
class PlayerBrowser;
class PlayerPageServer;
class SpotifyAccount;

// The one controller of Spotify playback. It starts the hidden web player when a request needs
// it and waits until the page is a ready Connect device (any number of callers share one start),
// keeps the target (the page's own device, or a Connect device the user chose), sends the Web
// API's player requests, estimates the position between reports, and restarts the web player
// when asked. UI thread only.
class SpotifyPlayback : public SpotifyPlaybackInterface
{
    Q_OBJECT
public:
    static constexpr qint64 StartWaitMs = 35000;
    static constexpr qint64 ReconnectWaitMs = 12000;
    static constexpr qint64 FadePauseWaitMs = 1600;
    static constexpr qint64 FadePauseCheckMs = 100;
    static constexpr qint64 SeekSettleMs = 1200;
    static constexpr qint64 StaleLoadingSeconds = 12;
    static constexpr qint64 PutTimeoutMs = 20000;
    static constexpr qint64 GetTimeoutMs = 15000;
    static constexpr qint64 RateLimitWaitMs = 2000;

    // Makes what runs the page; it may write to the playback's log.
    using BrowserMaker = std::function<std::unique_ptr<PlayerBrowser>(PlayerLog &log)>;

    // player.log lives at `logPath`.
    SpotifyPlayback(SpotifyAccount &account, const QString &logPath, const BrowserMaker &makeBrowser,
                    const WebPlayerSettings &settings, Clock &clock, QObject *parent = nullptr);
    ~SpotifyPlayback() override;

    // The app's own: player.log and the browser profiles in the app data folder, the hidden
    // browser with the environment's settings.
    static std::unique_ptr<SpotifyPlayback> create(SpotifyAccount &account, const AppDataFolder &folder, Clock &clock);

    // --- SpotifyPlaybackInterface -----------------------------------------------------------------
    bool isLinked() const override;
    QString deviceId() const override;
    bool isPaused() const override;
    std::optional<QString> target() const override { return m_target; }
    void setTarget(const std::optional<QString> &deviceId) override { m_target = deviceId; }
    qint64 estimatedPositionMs() const override;
    qint64 reportedDurationMs() const override;
    qint64 lastProgressReportMs() const override;
    bool isStateStale() const override;
    void log(const QString &message) const override { m_log.log(message); }

    QCoro::Task<void> playUri(QString uri, qint64 positionMs = 0) override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> seek(qint64 positionMs) override;
    void setVolume(double level) override;
    QCoro::Task<void> setDeviceVolume(double level) override;
    QCoro::Task<void> transferTo(QString deviceId, bool play) override;
    QCoro::Task<void> returnFromDevice(std::optional<QString> uri, bool play, qint64 positionMs) override;
    QCoro::Task<QList<SpotifyDevice>> listDevices() override;
    QCoro::Task<void> pollRemoteState() override;
    QCoro::Task<void> restart() override;

    // --- the rest ---------------------------------------------------------------------------------
    // The device id of a ready web player, starting it when none runs.
    QCoro::Task<QString> ensureReady();
    // The target when one is set, else the web player's device.
    QCoro::Task<QString> targetDevice();
    // Closes the web player and its page server; a start still waiting fails.
    QCoro::Task<void> shutdown();
    // Ends the web player's browser at once, synchronously (an install replaces the app).
    void endBrowserNow();
    // The estimate's base becomes the current estimate, taken now, with this pause state.
    void anchorPosition(bool paused);
    // "pause" or "play" for the page to run (with its fade) on its next poll.
    void sendPageCommand(const QString &command);
    bool isBrowserRunning() const;
    int playGeneration() const { return m_playGeneration; }

    // One PUT to the Web API base + `path`; fails with SpotifyPlaybackError or SpotifyDeviceNotFound.
    QCoro::Task<void> put(QString path, std::optional<boost::json::value> body = std::nullopt, QUrlQuery query = {},
                          bool retried = false);
    // One GET; none for any answer but a JSON object.
    QCoro::Task<std::optional<boost::json::object>> getJson(QString path, bool retried = false);

    PlayerPageServer &pageServer() { return *m_server; }
    PlayerBrowser &browser() { return *m_browser; }
    const PlayerLog &playerLog() const { return m_log; }

private:
    using ReadyWait = std::shared_ptr<PendingResult<QString>>;

    QCoro::Task<std::optional<QString>> waitForReady(ReadyWait wait, qint64 limitMs);
    QCoro::Task<void> closeBrowser();
    QCoro::Task<std::optional<QString>> accessToken();
    QString notStartedText() const;

    SpotifyAccount &m_account;
    Clock &m_clock;
    PlayerLog m_log;
    std::unique_ptr<PlayerBrowser> m_browser;
    std::unique_ptr<PlayerPageServer> m_server;
    std::optional<QString> m_target;
    int m_playGeneration = 0;
    // Raised as each player command is sent and again once it is answered: a state read asked for
    // before either is older than what the command did.
    quint64 m_commandGeneration = 0;
};
