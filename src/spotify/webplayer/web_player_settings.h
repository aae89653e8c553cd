#pragma once

#include <QUrl>

// How the hidden web player runs. The defaults are the service's published playback script and a
// headless, sandboxed browser; the environment may change them:
// TALLOWEN_SPOTIFY_SDK_URL (a fake script's base, its path "/spotify-player.js" is kept),
// TALLOWEN_BROWSER_HEADLESS=0 (a window far off screen instead), TALLOWEN_BROWSER_NO_SANDBOX=1
// (only for running as root, as tests do).
struct WebPlayerSettings {
    QUrl playbackScriptUrl = defaultPlaybackScriptUrl();
    bool headless = true;
    bool noSandbox = false;

    static WebPlayerSettings fromEnvironment();
    static QUrl defaultPlaybackScriptUrl();
    static QUrl playbackScriptUrlAt(const QUrl &base);
};
