/*
 * Ends the user's sessions in a fixed order: the lock, the Spotify link, the account session, the
 * web player and its profiles, then the browser pages. The steps are coroutine code run one after
 * another, and an empty part is skipped. Only the account step's sentence reaches the caller;
 * trouble with the web player or the pages goes to the log.
 */
#include "account/security/sign_out_everywhere.h"

#include "account/security/account_sign_out.h"
#include "account/security/security_state.h"
#include "core/net/open_in_browser.h"

#include <QDir>
#include <QtDebug>

SignOutEverywhere::SignOutEverywhere(SecurityState &security, const AppDataFolder &folder, Parts parts)
    : m_security(security)
    , m_folder(folder)
    , m_parts(std::move(parts))
{
    // Calling an empty std::function throws, so the missing part is filled here and run() can call
    // it untested.
    if (!m_parts.openInBrowser)
        m_parts.openInBrowser = [](const QString &address) { ::openInBrowser(address); };
}

QUrl SignOutEverywhere::spotifyAccountOverview()
{
    return QUrl(QStringLiteral("https://www.spotify.com/account/overview/"));
}

QUrl SignOutEverywhere::spotifyConnectedApps()
{
    return QUrl(QStringLiteral("https://www.spotify.com/account/apps/"));
}

QCoro::Task<std::optional<QString>> SignOutEverywhere::run()
{
    // Asked before disconnectSpotify ends the link; asked later, the pages at the end would not
    // open.
    const bool spotifyWasLinked = m_parts.spotifyLinked && m_parts.spotifyLinked();
    // The lock comes first: the steps below wait on the network and the web player, and the app
    // must not stay open meanwhile.
    m_security.signOutEverywhere();
    if (m_parts.pauseSpotifySong)
        m_parts.pauseSpotifySong();
    if (m_parts.disconnectSpotify)
        m_parts.disconnectSpotify();

    std::optional<QString> failure;
    if (m_parts.account) {
        QCoro::Task<std::optional<QString>> signingOut = m_parts.account->signOutConfirmed();
        failure = co_await std::move(signingOut);
    }

    if (m_parts.shutDownWebPlayer) {
        try {
            QCoro::Task<void> shuttingDown = m_parts.shutDownWebPlayer();
            co_await std::move(shuttingDown);
        } catch (const std::exception &error) {
            qWarning("The web player did not shut down cleanly: %s", error.what());
        }
        // The browser profiles hold Spotify's own sign-in; failing to remove them stops nothing.
        if (!m_folder.path().isEmpty()) {
            // Reached only with a folder path set, so the recursive removal does not work on a
            // relative name.
            QDir profiles(m_folder.file(ProfilesFolderName));
            if (profiles.exists() && !profiles.removeRecursively())
                qWarning("The web player's browser profiles could not all be removed");
        }
    }

    if (spotifyWasLinked) {
        for (const QUrl &page : {spotifyAccountOverview(), spotifyConnectedApps()}) {
            // Caught per page, so a first page that fails does not keep the second from opening.
            try {
                m_parts.openInBrowser(page.toString());
            } catch (const std::exception &error) {
                qWarning("A Spotify account page could not be opened: %s", error.what());
            }
        }
    }
    co_return failure;
}
