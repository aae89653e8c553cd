/*
 * Builds the Spotify settings in layers: the values compiled in come first, and the environment
 * may then replace the client identifier, the two service addresses and the callback port.
 */
#include "spotify/auth/spotify_settings.h"

#include "core/net/endpoints.h"

#include <QRegularExpression>
#include <QtDebug>

#ifndef TALLOWEN_SPOTIFY_CLIENT_ID
#define TALLOWEN_SPOTIFY_CLIENT_ID ""
#endif

SpotifySettings SpotifySettings::fromEnvironment()
{
    SpotifySettings settings;
    settings.clientId = builtInClientId();
    // Trimming lets a value with stray blanks around it pass, and makes a blank variable count as
    // unset, which draws no warning. A malformed value leaves the built-in identifier in place.
    const QString fromEnvironment = qEnvironmentVariable("TALLOWEN_SPOTIFY_CLIENT_ID").trimmed();
    if (isValidClientId(fromEnvironment))
        settings.clientId = fromEnvironment;
    else if (!fromEnvironment.isEmpty())
        qWarning("TALLOWEN_SPOTIFY_CLIENT_ID is ignored: it must be 32 lower-case hexadecimal digits");
    settings.accountsBase = Endpoints::base(QStringLiteral("SPOTIFY_ACCOUNTS"), defaultAccountsBase());
    settings.apiBase = Endpoints::base(QStringLiteral("SPOTIFY_API"), defaultApiBase());
    settings.callbackPort = Endpoints::callbackPort(QStringLiteral("SPOTIFY"), settings.callbackPort);
    return settings;
}

QString SpotifySettings::builtInClientId()
{
    return QStringLiteral(TALLOWEN_SPOTIFY_CLIENT_ID);
}

QUrl SpotifySettings::defaultAccountsBase()
{
    return QUrl(QStringLiteral("https://accounts.spotify.com"));
}

QUrl SpotifySettings::defaultApiBase()
{
    return QUrl(QStringLiteral("https://api.spotify.com"));
}

bool SpotifySettings::isValidClientId(const QString &clientId)
{
    // Static, so the pattern is compiled on the first call and reused afterwards.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(clientId).hasMatch();
}
