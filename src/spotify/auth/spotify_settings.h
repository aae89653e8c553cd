#pragma once

#include <QString>
#include <QUrl>

// Where the Spotify link signs in and whom it signs in as. The defaults are Spotify's public
// accounts service and Web API; TALLOWEN_SPOTIFY_ACCOUNTS_URL, TALLOWEN_SPOTIFY_API_URL and
// TALLOWEN_SPOTIFY_CLIENT_ID in the environment replace them (fakes, other registrations).
struct SpotifySettings {
    static constexpr quint16 DefaultCallbackPort = 43821;
    static constexpr qint64 DefaultSignInWaitMs = 180000;

    // The client identifier registered with Spotify: 32 lower-case hexadecimal digits. Builds pass
    // their own with -DTALLOWEN_SPOTIFY_CLIENT_ID="..."; the environment overrides it.
    QString clientId;
    QUrl accountsBase;
    QUrl apiBase;
    quint16 callbackPort = DefaultCallbackPort; // 0 picks a free port (tests)
    qint64 signInWaitMs = DefaultSignInWaitMs;

    static SpotifySettings fromEnvironment();
    static QString builtInClientId();
    static QUrl defaultAccountsBase();
    static QUrl defaultApiBase();
    static bool isValidClientId(const QString &clientId);
};
