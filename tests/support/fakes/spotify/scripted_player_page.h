#pragma once

#include "spotify/webplayer/player_browser.h"
#include "support/raw_http_get.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class FakeSpotifyWebApi;

// Stands in for the hidden browser and the page it runs: a "launch" keeps the address, and the
// test then sends the page's requests ("/ready", "/progress", ...) to the real page server over
// HTTP, as the page would. A launch may also load the page and report ready by itself.
class ScriptedPlayerPage : public PlayerBrowser
{
    Q_OBJECT
public:
    explicit ScriptedPlayerPage(QObject *parent = nullptr) : PlayerBrowser(parent) {}

    QCoro::Task<qint64> launchBrowser(QUrl url) override;
    QCoro::Task<void> closeBrowser() override;
    void killBrowserNow() override;
    bool isBrowserRunning() const override { return m_running; }

    // Each later launch takes the next id, loads the page and reports ready with it on the next
    // turn of the event loop; with `api`, the id also becomes a "Tallowen Player" device there, and
    // what the page then reports playing (progress, a pause) is what the service's player state says.
    void readyOnLaunch(const QStringList &deviceIds, FakeSpotifyWebApi *api = nullptr);
    // The next launch fails with a SpotifyPlaybackError carrying `text`.
    void failNextLaunch(const QString &text) { m_launchFailure = text; }
    // The browser ends by itself.
    void crash();

    // Follows the launch address to the page and loads it; false when that failed.
    bool loadPage();
    RawHttpAnswer request(const QString &subPathAndQuery);
    void ready(const QString &deviceId);
    void notReady();
    void progress(qint64 positionMs, qint64 durationMs, bool paused, bool loading = false);
    void state(const QString &message);
    void sdkError(const QString &message);
    // The page's volume poll: the level and the command with its sequence number.
    struct VolumeAnswer {
        double volume = -1;
        QString command;
        qint64 sequence = -1;
    };
    VolumeAnswer pollVolume();

    int launches() const { return int(m_launches.size()); }
    int closes() const { return m_closes; }
    QUrl lastLaunchUrl() const { return m_launches.isEmpty() ? QUrl() : m_launches.last(); }

private:
    bool m_running = false;
    QList<QUrl> m_launches;
    int m_closes = 0;
    std::optional<QString> m_launchFailure;
    QStringList m_readyIds;
    FakeSpotifyWebApi *m_api = nullptr;
    QString m_deviceId; // the page's device once it said it is ready
    // What the page's player reports, the service learns too: the account plays on the page.
    void tellService(qint64 positionMs, qint64 durationMs, bool paused);
    QByteArray m_pageBase; // "/<token>" the loaded page was given
};
