#pragma once

#include "account/security/account_sign_out.h"
#include "core/net/account_server_settings.h"
#include "account/session/cloud_status.h"
#include "core/appdata/protected_file.h"
#include "core/auth/token_refresh_flight.h"
#include "core/net/loopback_http_server.h"
#include "account/session/account_session_interface.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;

// The optional sign-in to the account server: an e-mail link that leads the browser back to a
// loopback page with a one-time code, exchanged with a PKCE verifier that never leaves the app
// for an access and a refresh token. The session map is kept in a protected file stamped with
// the app lock's guard, refreshed a minute before it runs out (once for all callers) and ended
// by signing out. One per process, on the UI thread; notifies `changed` on every change the
// screens show.
class AccountSession : public AccountSessionInterface, public AccountSignOut
{
    Q_OBJECT
public:
    using GuardGetter = std::function<std::optional<QString>()>;
    using QueryItems = QList<std::pair<QString, QString>>;

    // A token with this much life left or less is refreshed before use.
    static constexpr qint64 ExpiryMarginMs = 60000;
    static constexpr qint64 DefaultLifetimeSeconds = 3600;

    AccountSession(ProtectedFile sessionFile, AccountServerSettings settings, Clock &clock, QObject *parent = nullptr);
    ~AccountSession() override;

    static QString sessionFileName() { return QStringLiteral("tallowen_account.dat"); }

    const AccountServerSettings &settings() const { return m_settings; }
    CloudStatus status() const override { return m_status; }
    bool signedIn() const override { return m_status == CloudStatus::signedIn; }
    // The last sentence of the sign-in flow, if any.
    std::optional<QString> message() const override { return m_message; }
    // The address a link was sent to, while it is awaited.
    std::optional<QString> pendingEmail() const override { return m_pendingEmail; }
    // The session's e-mail address, if the server named one.
    std::optional<QString> email() const override;
    // The session's user id; empty without a session or id.
    QString userId() const;
    bool hasSession() const { return bool(m_session); }
    std::optional<boost::json::object> session() const;
    // The last refresh failed without the server refusing it.
    bool isOffline() const { return m_offline; }
    // The loopback page's port while a sign-in waits, else 0.
    quint16 callbackPort() const;

    // Gives the app lock's current guard; set by the start-up before restore().
    void setGuardGetter(GuardGetter getter) { m_guardGetter = std::move(getter); }

    // The start-up adoption of the stored session. A session stamped with another guard than the
    // lock's current one is dropped and its file deleted.
    void restore();
    // The whole sign-in; reports through status and message and never fails for server or
    // network trouble.
    QCoro::Task<void> signInWithEmailLink(QString address) override;
    // Ends a waiting sign-in without a message.
    void cancelPendingSignIn() override;
    // Drops the session at once and tells the server in the background.
    void signOut(const std::optional<QString> &message = std::nullopt) override;
    // Signing out everywhere: drops the session at once, then waits for the server to end it.
    QCoro::Task<std::optional<QString>> signOutConfirmed() override;

    // An access token good for at least another minute, refreshed first when needed; none
    // without a session or when no fresh token could be had.
    QCoro::Task<std::optional<QString>> validAccessToken();
    // After a refusal of the token: the next validAccessToken() refreshes.
    void expireToken();
    // The lock's guard changed: re-stamps the session file.
    void setGuard(const std::optional<QString> &guard);

    // POST of `body` to the server's `path`; the answer's JSON object (empty when there is none),
    // or an AccountError with the sentence to show.
    QCoro::Task<boost::json::object> authRequest(QByteArray path, boost::json::object body, QueryItems query = {},
                                                 std::optional<QString> bearer = std::nullopt);

    // The sentence when signing out everywhere could not be confirmed by the server.
    static QString serverNotToldText();

private:
    using SessionMap = std::shared_ptr<boost::json::object>;
    using SignInResult = PendingResult<std::optional<QString>>;

    void handleCallbackRequest(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder,
                               const QString &state, const std::shared_ptr<SignInResult> &pending);
    void stopCallbackServer();
    void endSignIn(const std::optional<QString> &message);
    // Throws when the file cannot be written; the new map is held either way.
    void storeTokens(const boost::json::object &answer);
    void writeSessionFile();
    QCoro::Task<std::optional<QString>> refresh(SessionMap map);
    std::optional<QString> heldAccessToken() const;
    // Drops the session here: no file, no waiting sign-in, signed out with `message`.
    void dropSession(const std::optional<QString> &message);
    void logOutInBackground(const QString &accessToken);
    // authRequest with the time-outs on `clock`.
    QCoro::Task<boost::json::object> post(Clock &clock, QByteArray path, boost::json::object body, QueryItems query,
                                          std::optional<QString> bearer);

    ProtectedFile m_sessionFile;
    AccountServerSettings m_settings;
    Clock &m_clock;
    CloudStatus m_status = CloudStatus::signedOut;
    std::optional<QString> m_message;
    std::optional<QString> m_pendingEmail;
    SessionMap m_session;
    QPointer<LoopbackHttpServer> m_callbackServer;
    std::shared_ptr<SignInResult> m_pendingSignIn;
    GuardGetter m_guardGetter;
    TokenRefreshFlight m_refreshing;
    bool m_offline = false;
    // Counts sign-outs, so a code exchange that a sign-out overtook cannot bring a session back.
    quint64 m_signOuts = 0;
};

// The user text for a link that did not sign in, from the link's error text.
QString linkErrorText(const QString &error);
// A new PKCE verifier: 64 characters of "A-Z a-z 0-9 - . _ ~" from the secure random source.
QString accountPkceVerifier();
