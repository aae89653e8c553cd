#pragma once

#include "core/appdata/app_data_folder.h"

#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class AccountSignOut;
class SecurityState;

// "Sign out everywhere" from the store's side: locks the app and forgets this PC, then ends the
// Spotify link, the account session and the hidden web player with its browser profiles and, when
// Spotify was linked, opens Spotify's pages where the user can end its sessions too. The store hands in the parts it
// owns; a part it does not have is left empty and skipped.
class SignOutEverywhere
{
public:
    struct Parts {
        // Spotify is linked (connected, or waiting while it holds tokens).
        std::function<bool()> spotifyLinked;
        // Pauses the player when it plays a Spotify song.
        std::function<void()> pauseSpotifySong;
        std::function<void()> disconnectSpotify;
        AccountSignOut *account = nullptr;
        // Waits until the hidden web player has shut down.
        std::function<QCoro::Task<void>()> shutDownWebPlayer;
        // Opens a page in the user's browser; the default is the desktop's.
        std::function<void(const QString &)> openInBrowser;
    };

    static inline const QString ProfilesFolderName = QStringLiteral("spotify-player-profiles");

    SignOutEverywhere(SecurityState &security, const AppDataFolder &folder, Parts parts);

    // Runs every step, also past a failing one. Gives none when all is done and the account
    // server confirmed the end of the session (or there was none), else the sentence to show.
    QCoro::Task<std::optional<QString>> run();

    static QUrl spotifyAccountOverview();
    static QUrl spotifyConnectedApps();

private:
    SecurityState &m_security;
    AppDataFolder m_folder;
    Parts m_parts;
};
