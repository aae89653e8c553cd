#pragma once

#include "core/net/account_server_settings.h"
#include "support/fake_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <boost/json/value.hpp>

#include <functional>
#include <optional>

// A fake account server's authentication (under "/auth/v1") on a FakeServer. "/otp" checks the
// publishable key, the PKCE challenge and the loopback redirect, and "mails" a sign-in link
// (kept in links(), handed to the mailed callback); the link's "/verify" page sends the browser
// to the redirect with a one-time code, or with an error in the fragment once the link is used
// or expired. "/token" exchanges codes (checking the verifier) and refresh tokens (rotated, as
// the real server does); "/logout" ends the session of a bearer token it gave out. Tests
// override single paths with server().route(...).
// The REST table "user_data" under "/rest/v1" keeps one row (data, updated_at) per user: GET with
// "user_id=eq.<id>" reads it, POST with "on_conflict=user_id" upserts it and answers the row. Both
// check the publishable key and the bearer token, and a token serves only its own user's row.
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
    // The user id of an address: userId() unless another was set.
    QString userIdOf(const QString &email) const { return m_userIds.value(email, userId()); }
    void setUserId(const QString &email, const QString &id) { m_userIds.insert(email, id); }
    // Every access token given out so far is refused from now on (refresh tokens still work).
    void expireAccessTokens() { m_accessTokens.clear(); }

    // The "user_data" table.
    struct UserDataRow {
        boost::json::value data;
        QString updatedAt;
    };
    std::optional<UserDataRow> userData(const QString &userId) const;
    // Puts a row in place as another PC would have written it; `data` may be anything.
    void setUserData(const QString &userId, const boost::json::value &data);
    int userDataUploads() const { return m_userDataUploads; }
    // The table's own answers, for tests that wrap a route around them.
    FakeServer::Response readUserData(const FakeServer::Request &request);
    FakeServer::Response writeUserData(const FakeServer::Request &request);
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
    // The user of the request's bearer token, when the key and the token are good.
    std::optional<QString> tokenUser(const FakeServer::Request &request) const;
    QString nextUpdatedAt();
    QByteArray session(const QString &email);
    QString nextId(const char *prefix);

    FakeServer m_server;
    QHash<QString, Flow> m_flows; // by link token
    QHash<QString, Code> m_codes;
    QHash<QString, QString> m_refreshTokens; // token -> e-mail
    QHash<QString, QString> m_accessTokens; // token -> e-mail
    QHash<QString, QString> m_userIds;      // e-mail -> user id
    QHash<QString, UserDataRow> m_userData; // by user id
    int m_userDataUploads = 0;
    int m_updates = 0;
    QList<Link> m_links;
    QStringList m_loggedOut;
    std::function<void(const Link &)> m_onMailed;
    QString m_publishableKey = testPublishableKey();
    std::optional<int> m_expiresIn = 3600;
    int m_codeExchanges = 0;
    int m_refreshes = 0;
    int m_serial = 0;
};
