#pragma once

#include "core/appdata/protected_file.h"
#include "core/net/loopback_http_server.h"
#include "spotify/auth/form_encoding.h"
#include "core/auth/token_refresh_flight.h"
#include "spotify/auth/protected_file_queue.h"
#include "spotify/auth/spotify_account_interface.h"
#include "spotify/auth/spotify_profile.h"
#include "spotify/auth/spotify_settings.h"
#include "spotify/auth/spotify_status.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

class Clock;

// The link between Tallowen and one Spotify account: the PKCE sign-in through a loopback
// callback, the token map held in memory and kept in the protected token file, the one valid
// access token every Web API call asks for (refreshed once for all callers), the tie of the file
// to the app lock's guard, and the signed-in user's profile. Notifies `changed` on every change
// the screens show. Lives on the UI thread for the whole run.
class SpotifyAccount : public SpotifyAccountInterface
{
    Q_OBJECT
public:
    using GuardGetter = std::function<std::optional<QString>()>;
    using TokenMap = std::shared_ptr<boost::json::object>;

    // A token with this much time left or less is refreshed before use.
    static constexpr qint64 ExpiryMarginMs = 60000;
    static constexpr qint64 TokenRequestTimeoutMs = 20000;

    SpotifyAccount(ProtectedFile tokenFile, SpotifySettings settings, Clock &clock, QObject *parent = nullptr);
    // Spotify's real services (or the environment's fakes) on the system clock.
    explicit SpotifyAccount(ProtectedFile tokenFile, QObject *parent = nullptr);
    ~SpotifyAccount() override;

    // The protected file in the app data folder that holds the token map.
    static QString tokenFileName() { return QStringLiteral("spotify_tokens.dat"); }
    // The 12 scopes asked for at sign-in, also the granted scope when the service names none.
    static QString requestedScopes();

    const SpotifySettings &settings() const { return m_settings; }
    SpotifyStatus status() const override { return m_status; }
    // The test before every Web API call: connected, or waiting while an earlier link is held.
    bool isConnected() const override;
    // The last sentence about the link for the screens; empty when there is none.
    QString message() const override { return m_message; }
    std::optional<SpotifyProfile> profile() const override { return m_profile; }
    // The sign-in page while a sign-in waits (to open it again), else empty.
    QString authorizeAddress() const override { return m_authorizeAddress; }
    QString redirectAddress() const { return m_redirectAddress; }
    // The last refresh failed for another reason than a refusal (no network, time-out).
    bool isOffline() const { return m_offline; }
    // A copy of the held token map, if any.
    std::optional<boost::json::object> tokens() const;
    bool holdsTokens() const override { return bool(m_tokens); }

    // The "scope" text of the held token map; empty without one.
    QString grantedScope() const;
    // Either playlist-modify scope.
    bool canEditPlaylists() const override;
    bool canEditLibrary() const override;
    bool canUploadCovers() const override;
    // The scope a write needs: cover uploads over library edits over playlist edits.
    bool hasWriteScope(bool needsLibraryEdits, bool needsCoverUploads) const override;

    // Returns the app lock's current guard; set once the lock exists.
    void setGuardGetter(GuardGetter getter) { m_guardGetter = std::move(getter); }

    // One browser sign-in. Reports every failure through status and message; does nothing while a
    // sign-in is under way.
    QCoro::Task<void> connect() override;
    void cancelSignIn() override;
    // Never fails; a 403 sets a message, other failures change nothing.
    QCoro::Task<void> fetchProfile();

    // The access token to send, refreshed first when it has a minute or less left; none without a
    // link or when no fresh token could be had. Callers during one refresh share it.
    QCoro::Task<std::optional<QString>> validAccessToken();
    // After a 401: the next validAccessToken refreshes.
    void expireToken();
    // A token endpoint answer becomes the held map and is written to the file.
    void storeTokens(const boost::json::object &answer);
    // The start-up load; a file written under another lock's guard is deleted.
    QCoro::Task<void> loadStoredTokens();
    // The lock's guard changed: re-stamps the held map and the file.
    void stampGuard(const std::optional<QString> &guard);
    // Forgets the link and deletes the file.
    void disconnect() override;

    // POST of `form` to a token endpoint; the decoded answer when it holds an access token.
    // 400 and 401 fail with SpotifySignInError; other failures with an HttpError.
    QCoro::Task<boost::json::object> postTokenRequest(QUrl tokenUrl, FormFields form);

    // The file's writes and deletes, for tests that wait for them to land.
    ProtectedFileQueue &tokenFileQueue() { return m_tokenFile; }

private:
    using CallbackResult = PendingResult<std::optional<QString>>;

    QUrl accountsUrl(const QByteArray &path) const;
    QString buildAuthorizeAddress(const QString &state, const QString &challenge) const;
    QCoro::Task<std::optional<QString>> awaitCallback();
    // A request without this sign-in's state gets 400 and leaves the wait as it is.
    void handleSignInCallback(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder,
                              const QString &expectedState);
    void closeCallbackServer();
    void failSignIn(const QString &message);
    void endCancelledSignIn();

    QCoro::Task<std::optional<QString>> refreshTokens(TokenMap map);
    std::optional<QString> heldAccessToken() const;
    void signOutRefused();
    void writeTokenFile();

    SpotifySettings m_settings;
    Clock &m_clock;
    ProtectedFileQueue m_tokenFile;
    QString m_redirectAddress;
    SpotifyStatus m_status = SpotifyStatus::disconnected;
    QString m_message;
    std::optional<SpotifyProfile> m_profile;
    QString m_authorizeAddress;
    TokenMap m_tokens;
    QPointer<LoopbackHttpServer> m_callbackServer;
    std::shared_ptr<CallbackResult> m_callbackResult;
    bool m_cancelFired = false;
    bool m_signInRunning = false;
    GuardGetter m_guardGetter;
    TokenRefreshFlight m_pendingRefresh;
    bool m_offline = false;
};
