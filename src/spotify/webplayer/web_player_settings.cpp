/*
 * Builds the web player's settings from the environment or the built-in script address; both
 * routes share one helper that adds the script's file name.
 */
#include "spotify/webplayer/web_player_settings.h"

#include "core/net/endpoints.h"

namespace {

const QUrl RealScriptBase(QStringLiteral("https://sdk.scdn.co"));

} // namespace

WebPlayerSettings WebPlayerSettings::fromEnvironment()
{
    WebPlayerSettings settings;
    settings.playbackScriptUrl = playbackScriptUrlAt(Endpoints::base(QStringLiteral("SPOTIFY_SDK"), RealScriptBase));
    // Unset or unrecognised values keep the defaults: only "0" turns headless off, and only "1"
    // drops the sandbox.
    settings.headless = qEnvironmentVariable("TALLOWEN_BROWSER_HEADLESS").trimmed() != QLatin1String("0");
    settings.noSandbox = qEnvironmentVariable("TALLOWEN_BROWSER_NO_SANDBOX").trimmed() == QLatin1String("1");
    return settings;
}

QUrl WebPlayerSettings::defaultPlaybackScriptUrl()
{
    return playbackScriptUrlAt(RealScriptBase);
}

QUrl WebPlayerSettings::playbackScriptUrlAt(const QUrl &base)
{
    QUrl url = base;
    url.setPath(base.path() + QStringLiteral("/spotify-player.js"));
    return url;
}
