#pragma once

#include "support/fake_server.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Stands in for the service's web playback script at "/spotify-player.js" on a FakeServer. The
// page loads it as it would the real one; the test then steers its player (ready, state changes,
// errors) and reads back every call the page made on it, with the volumes it was given. While the
// test says it plays, a looping tone sounds through an audio element at the player's volume.
class FakePlaybackScript
{
public:
    struct State {
        bool paused = false;
        bool loading = false;
        qint64 positionMs = 0;
        qint64 durationMs = 180000;
        QString uri = QStringLiteral("spotify:track:fake");
    };

    FakePlaybackScript();

    // The base for WebPlayerSettings::playbackScriptUrlAt (and TALLOWEN_SPOTIFY_SDK_URL).
    QUrl baseUrl() const { return m_server.url(); }
    FakeServer &server() { return m_server; }

    // What the player's connect() resolves to.
    void setConnectResult(bool connected) { m_connectResult = connected; }

    void becomeReady(const QString &deviceId);
    void becomeNotReady();
    void changeState(const State &state);
    // A state event without a state (playback moved to another device).
    void loseState();
    // One of the player's error events, e.g. "account_error".
    void raiseError(const QString &event, const QString &message);
    // The player asks the page for a token again.
    void askForToken();

    // Every call the page made, in arrival order: "created <name> <volume>", "connect",
    // "token <token>", "activateElement", "setVolume <v>", "pause".
    QStringList calls() const;
    bool hasCall(const QString &call) const { return calls().contains(call); }
    QList<double> volumes() const;
    int scriptLoads() const { return m_server.requestCount(QStringLiteral("/spotify-player.js")); }
    // Actions the test queued that the script has not fetched yet.
    int pendingActions() const { return m_actions.size(); }

private:
    void queue(const QByteArray &action);

    FakeServer m_server;
    bool m_connectResult = true;
    QList<QByteArray> m_actions;
};
