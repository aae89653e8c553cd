#pragma once

#include "core/net/loopback_http_server.h"
#include "core/async/pending_result.h"
#include "spotify/webplayer/web_player_settings.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class PlayerLog;
class SpotifyAccount;

// The loopback server of the hidden web player: it serves the player page below a secret path
// token, hands the page its access token, volume and fade commands, and takes the page's reports
// (readiness, state, progress, log lines and errors). Only requests for its own 127.0.0.1 address
// from processes of the app's own user are answered, and no cross-origin headers are sent, so
// other web pages and other users cannot read it. Each load of the page draws a new path token,
// which only the loaded page is told.
class PlayerPageServer : public QObject
{
    Q_OBJECT
public:
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
    using ReadyWait = std::shared_ptr<PendingResult<QString>>;

    static constexpr int PathTokenLength = 32;

    // The position estimate the page's progress reports move.
    struct Estimate {
        qint64 anchorPositionMs = 0;
        qint64 durationMs = 0;
        bool paused = true;
        qint64 anchorTimeMs = 0;
    };

    PlayerPageServer(WebPlayerSettings settings, PlayerLog &log, Clock &clock, TokenSource tokens,
                     std::function<void()> expireToken, QObject *parent = nullptr);
    // Tokens from the account: validAccessToken and expireToken.
    PlayerPageServer(WebPlayerSettings settings, PlayerLog &log, Clock &clock, SpotifyAccount &account,
                     QObject *parent = nullptr);
    ~PlayerPageServer() override;

    // Binds 127.0.0.1 on a free port when no server is bound yet; false when binding failed.
    bool startPageServer();
    // Closes the server and every open request; the next start binds a new port.
    void shutdown();
    bool isListening() const;

    // The current token; it changes every time the page is loaded.
    QString pathToken() const { return m_pathToken; }
    // "http://127.0.0.1:<port>/<token>/player".
    QUrl pageUrl() const;
    // An address for one browser start: it redirects once to the page, then answers 404, so the
    // token never shows in a command line that other users can read. Each call replaces the last.
    QUrl launchUrl();

    void handlePageRequest(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder);

    double volume() const { return m_volume; }
    void setVolume(double volume);
    QString command() const { return m_command; }
    int commandSequence() const { return m_commandSequence; }
    // "pause" or "play": the page fades and runs it on its next poll.
    void sendPageCommand(const QString &command);

    std::optional<QString> deviceId() const { return m_deviceId; }
    void forgetDeviceId() { m_deviceId.reset(); }
    std::optional<QString> lastSdkError() const { return m_lastSdkError; }

    // The wait for the page's "/ready"; completed with the device id, or failed by a page error.
    ReadyWait readyWait() const { return m_readyWait; }
    ReadyWait beginReadyWait();
    void dropReadyWait() { m_readyWait.reset(); }

    bool pausedReported() const { return m_pausedReported; }
    void clearPausedReported() { m_pausedReported = false; }
    bool firstReportLogged() const { return m_firstReportLogged; }
    std::optional<qint64> lastProgressReportMs() const { return m_lastProgressReportMs; }
    void setLastProgressReportMs(qint64 ms) { m_lastProgressReportMs = ms; }
    std::optional<qint64> loadingSinceMs() const { return m_loadingSinceMs; }
    void clearLoadingSince() { m_loadingSinceMs.reset(); }
    Estimate &estimate() { return m_estimate; }
    const Estimate &estimate() const { return m_estimate; }
    qint64 ignoreProgressUntilMs() const { return m_ignoreProgressUntilMs; }
    void setIgnoreProgressUntilMs(qint64 epochMs) { m_ignoreProgressUntilMs = epochMs; }

Q_SIGNALS:
    // A new playback error sentence for the user.
    void playerError(const QString &text);
    // The page failed before it became ready: the browser has to go.
    void browserCloseNeeded();
    // The browser loaded the page.
    void pageServed();
    // Any request of the page (a sign of life), after it was handled; "/volume", "/progress", ...
    void pageRequested(const QString &subPath);

private:
    bool isOwnHost(const QByteArray &host) const;
    void answerToken(const LoopbackHttpServer::Responder &responder);
    void handleProgress(const QUrlQuery &query);
    void handleSdkError(const QString &message);

    WebPlayerSettings m_settings;
    PlayerLog &m_log;
    Clock &m_clock;
    TokenSource m_tokens;
    std::function<void()> m_expireToken;
    QString m_pathToken;
    QString m_launchToken;
    std::unique_ptr<LoopbackHttpServer> m_server;

    double m_volume = 0.8;
    QString m_command;
    int m_commandSequence = 0;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_lastSdkError;
    ReadyWait m_readyWait;
    bool m_pausedReported = false;
    bool m_firstReportLogged = false;
    std::optional<qint64> m_lastProgressReportMs;
    std::optional<qint64> m_loadingSinceMs;
    Estimate m_estimate;
    qint64 m_ignoreProgressUntilMs = 0;
};
