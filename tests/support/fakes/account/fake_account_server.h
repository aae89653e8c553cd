#pragma once

#include "account/session/account_server_settings.h"
#include "support/fake_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A fake account server's authentication (under "/auth/v1") on a FakeServer. "/otp" checks the
// publishable key, the PKCE challenge and the loopback redirect, and "mails" a sign-in link
// (kept in links(), handed to the mailed callback); the link's "/verify" page sends the browser
// to the redirect with a one-time code, or with an error in the fragment once the link is used
// or expired. "/token" exchanges codes (checking the verifier) and refresh tokens (rotated, as
// the real server does); "/logout" ends the session of a bearer token it gave out. Tests
// override single paths with server().route(...).
class FakeAccountServer : public QObject
{
    Q_OBJECT
public:
    struct Link {
        QString email;
        QUrl url;
    };

    explicit FakeAccountServer(QObject *parent = nullptr);
    ~FakeAccountServer() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_ACCOUNT_URL"); }
    // The key the fake asks for unless told another (the fake-services run takes the app's own).
    static QString testPublishableKey() { return QStringLiteral("sb_publishable_test_key"); }
    QString publishableKey() const { return m_publishableKey; }
    void setPublishableKey(const QString &key) { m_publishableKey = key; }

    FakeServer &server() { return m_server; }
    const FakeServer &server() const { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    // The app's settings pointed at this fake, with a free callback port (0).
    AccountServerSettings settings() const;

    QList<Link> links() const { return m_links; }
    // Called for every link mailed (the fake-services run prints it to be opened by hand).
    void setOnMailed(std::function<void(const Link &)> mailed) { m_onMailed = std::move(mailed); }
    // Every link mailed so far leads to the "expired" error from now on.
    void expireLinks();

    // Seconds in the token answers' "expires_in"; none leaves the key out.
    void setExpiresIn(std::optional<int> seconds) { m_expiresIn = seconds; }
    void revokeRefreshTokens() { m_refreshTokens.clear(); }

    QString userId() const { return QStringLiteral("6f1c2d3e-0000-4000-8000-00000000a11c"); }
    int codeExchanges() const { return m_codeExchanges; }
    int refreshes() const { return m_refreshes; }
    // Bearer tokens that "/logout" accepted.
    QStringList loggedOut() const { return m_loggedOut; }
    bool isLive(const QString &accessToken) const { return m_accessTokens.contains(accessToken); }

private:
    struct Flow {
        QString email;
        QString challenge;
        QUrl redirect;
        bool used = false;
        bool expired = false;
    };
    struct Code {
        QString email;
        QString challenge;
    };

    FakeServer::Response otp(const FakeServer::Request &request);
    FakeServer::Response verify(const FakeServer::Request &request);
    FakeServer::Response token(const FakeServer::Request &request);
    FakeServer::Response logout(const FakeServer::Request &request);
    QByteArray session(const QString &email);
    QString nextId(const char *prefix);

    FakeServer m_server;
    QHash<QString, Flow> m_flows; // by link token
    QHash<QString, Code> m_codes;
    QHash<QString, QString> m_refreshTokens; // token -> e-mail
    QSet<QString> m_accessTokens;
    QList<Link> m_links;
    QStringList m_loggedOut;
    std::function<void(const Link &)> m_onMailed;
    QString m_publishableKey = testPublishableKey();
    std::optional<int> m_expiresIn = 3600;
    int m_codeExchanges = 0;
    int m_refreshes = 0;
    int m_serial = 0;
};
