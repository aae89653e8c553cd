#pragma once

#include "spotify/auth/spotify_settings.h"
#include "support/fake_server.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class FakeBrowser;

// A fake Spotify accounts service on a FakeServer, with the one Web API call the sign-in makes.
// The sign-in page is never shown: consent() plays the user on it and gives the callback address
// the real page would send the browser to (attach() makes a FakeBrowser do that on its own), and
// "/authorize" redirects there at once for a real browser. "/api/token" checks PKCE, the client,
// the redirect address and one-time codes, and answers sign-ins and refreshes; "/v1/me" answers
// for the access tokens it gave out. Tests override single paths with server().route(...).
class FakeSpotifyAccounts : public QObject
{
    Q_OBJECT
public:
    enum class Consent {
        Approve,
        Deny,         // error=access_denied
        OtherError,   // error=server_error
        ForeignState, // a code, with the state of some other attempt
        EmptyCode,    // the right state and an empty code
    };

    explicit FakeSpotifyAccounts(QObject *parent = nullptr);
    ~FakeSpotifyAccounts() override;

    static QString clientId() { return QStringLiteral("0123456789abcdef0123456789abcdef"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const;
    // The app's settings pointed at this fake, with a free callback port (0).
    SpotifySettings settings() const;
    // TALLOWEN_SPOTIFY_ACCOUNTS_URL, TALLOWEN_SPOTIFY_API_URL and TALLOWEN_SPOTIFY_CLIENT_ID.
    QList<std::pair<QString, QString>> environment() const;
    void exportEnvironment() const;

    // What the sign-in page would send the browser to for `authorizeAddress`.
    QUrl consent(const QUrl &authorizeAddress, Consent consent = Consent::Approve);
    // The browser answers every page it is asked to open with `consent`.
    void attach(FakeBrowser &browser, Consent consent = Consent::Approve);

    // Seconds in the token answers' "expires_in"; none leaves the key out.
    void setExpiresIn(std::optional<int> seconds) { m_expiresIn = seconds; }
    // Whether refresh answers carry a new refresh token (they keep the old one otherwise).
    void setRotateRefreshTokens(bool rotate) { m_rotate = rotate; }
    // Sign-in answers without "scope".
    void setOmitScope(bool omit) { m_omitScope = omit; }
    // Gives the refresh token out as if a sign-in had made it, with its access token.
    QString issueRefreshToken();
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    // The profile "/v1/me" sends as it is.
    void setProfile(const QByteArray &json) { m_profile = json; }
    QByteArray profile() const { return m_profile; }

    // The scope text sign-ins and refreshes grant.
    void setScope(const QString &scope) { m_scope = scope; }
    // An access token the Web API fakes accept, as if a sign-in had given it out.
    QString issueAccessToken();
    bool isAccessToken(const QString &token) const { return m_accessTokens.contains(token); }
    // Every access token given out so far stops working (as when they expire on the service).
    void revokeAccessTokens() { m_accessTokens.clear(); }

    int codeExchanges() const { return m_codeExchanges; }
    int refreshes() const { return m_refreshes; }
    QString lastAccessToken() const { return m_lastAccessToken; }

private:
    struct Grant {
        QString challenge;
        QString redirect;
    };

    FakeServer::Response token(const FakeServer::Request &request);
    FakeServer::Response me(const FakeServer::Request &request) const;
    FakeServer::Response authorize(const FakeServer::Request &request);
    QByteArray tokenAnswer(const QString &refreshToken, bool withScope);
    QString nextId(const char *prefix);

    FakeServer m_server;
    QHash<QString, Grant> m_codes;
    QSet<QString> m_refreshTokens;
    QSet<QString> m_accessTokens;
    QString m_lastAccessToken;
    std::optional<int> m_expiresIn = 3600;
    bool m_rotate = false;
    bool m_omitScope = false;
    QByteArray m_profile;
    QString m_scope = QStringLiteral("user-read-private user-read-email streaming");
    int m_codeExchanges = 0;
    int m_refreshes = 0;
    int m_serial = 0;
};
