/*
 * Plays the accounts server and the profile service of an OAuth sign-in with PKCE on one
 * FakeServer. consent() judges an authorize address and, when it approves, stores a grant under a
 * new code; token() trades that code for tokens, and me() answers requests that carry an access
 * token issued here. The stored codes and tokens are what links these steps. consent() is reached
 * through "/authorize" or through a FakeBrowser set up by attach().
 */
#include "support/fakes/spotify/fake_spotify_accounts.h"

#include "core/auth/pkce.h"
#include "support/fakes/spotify/fake_browser.h"

#include <QUrlQuery>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace {

// A form body or query: "+" is a blank there.
QString formValue(const QString &encodedQuery, const QString &key)
{
    QString query = encodedQuery;
    // QUrlQuery leaves "+" alone, so blanks are restored before decoding. A real plus arrives as
    // %2B and survives: "a+b%2Bc" reads "a b+c".
    query.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

FakeServer::Response tokenError(const char *error, int status = 400)
{
    // The error is pasted in without escaping, so pass plain words only.
    return FakeServer::Response::json(QByteArray("{\"error\":\"") + error + "\"}", status);
}

boost::json::string jsonString(const QString &text)
{
    return boost::json::string(text.toStdString());
}

} // namespace

FakeSpotifyAccounts::FakeSpotifyAccounts(QObject *parent)
    : QObject(parent)
{
    m_profile = QByteArrayLiteral(
        "{\"display_name\":\"Robin Vale\",\"email\":\"robin@example.com\",\"id\":\"robinvale\","
        "\"images\":[{\"url\":\"https://i.example.com/robin.jpg\",\"height\":300}],\"product\":\"premium\"}");
    m_server.route("POST", QStringLiteral("/api/token"), [this](const FakeServer::Request &request) { return token(request); });
    m_server.route("GET", QStringLiteral("/v1/me"), [this](const FakeServer::Request &request) { return me(request); });
    m_server.route("GET", QStringLiteral("/authorize"), [this](const FakeServer::Request &request) { return authorize(request); });
}

FakeSpotifyAccounts::~FakeSpotifyAccounts() = default;

QUrl FakeSpotifyAccounts::baseUrl() const
{
    QUrl url = m_server.url();
    // With the path cleared, environment() can add its own slash without doubling it.
    url.setPath(QString());
    return url;
}

SpotifySettings FakeSpotifyAccounts::settings() const
{
    SpotifySettings settings;
    settings.clientId = clientId();
    settings.accountsBase = baseUrl();
    settings.apiBase = baseUrl();
    settings.callbackPort = 0;
    return settings;
}

QList<std::pair<QString, QString>> FakeSpotifyAccounts::environment() const
{
    // The trailing slash is what scripts/run looks for; the app drops it.
    const QString base = QString::fromLatin1(baseUrl().toEncoded()) + QLatin1Char('/');
    return {
        {QStringLiteral("TALLOWEN_SPOTIFY_ACCOUNTS_URL"), base},
        {QStringLiteral("TALLOWEN_SPOTIFY_API_URL"), base},
        {QStringLiteral("TALLOWEN_SPOTIFY_CLIENT_ID"), clientId()},
    };
}

void FakeSpotifyAccounts::exportEnvironment() const
{
    // Changes the whole process, so call it before the app reads these variables; they stay set
    // after this object is gone.
    for (const auto &[name, value] : environment())
        qputenv(name.toLatin1().constData(), value.toUtf8());
}

QString FakeSpotifyAccounts::nextId(const char *prefix)
{
    // One counter serves every kind of id, so a sign-in may give "code-1-..." and then
    // "refresh-2-...", and no two ids are equal even if their random parts were.
    return QString::fromLatin1(prefix) + QString::number(++m_serial) + QLatin1Char('-') + randomUrlSafeString(16);
}

QUrl FakeSpotifyAccounts::consent(const QUrl &authorizeAddress, Consent consent)
{
    // Kept encoded because formValue() decodes; decoding here as well would let an "&" inside
    // redirect_uri split the query.
    const QString query = authorizeAddress.query(QUrl::FullyEncoded);
    const QString redirect = formValue(query, QStringLiteral("redirect_uri"));
    const QString state = formValue(query, QStringLiteral("state"));
    QUrl callback(redirect);
    QUrlQuery answer;
    // A request that fails any of these checks gets invalid_request whatever consent was chosen,
    // and no code is stored.
    const bool wellFormed = formValue(query, QStringLiteral("client_id")) == clientId()
        && formValue(query, QStringLiteral("response_type")) == QLatin1String("code")
        && formValue(query, QStringLiteral("code_challenge_method")) == QLatin1String("S256")
        && !formValue(query, QStringLiteral("code_challenge")).isEmpty();
    if (!wellFormed) {
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("invalid_request"));
        answer.addQueryItem(QStringLiteral("state"), state);
        callback.setQuery(answer);
        return callback;
    }
    switch (consent) {
    case Consent::Approve:
    case Consent::ForeignState: {
        const QString code = nextId("code-");
        // ForeignState stores a working grant too, so the state is the only thing wrong with that
        // answer. token() later compares the challenge and redirect kept here.
        m_codes.insert(code, Grant{formValue(query, QStringLiteral("code_challenge")), redirect});
        answer.addQueryItem(QStringLiteral("code"), code);
        answer.addQueryItem(QStringLiteral("state"), consent == Consent::Approve ? state : QStringLiteral("someOtherAttempt"));
        break;
    }
    case Consent::Deny:
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        answer.addQueryItem(QStringLiteral("state"), state);
        break;
    case Consent::OtherError:
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("server_error"));
        answer.addQueryItem(QStringLiteral("state"), state);
        break;
    case Consent::EmptyCode:
        // The code is present but empty, and no grant is stored for it.
        answer.addQueryItem(QStringLiteral("code"), QString());
        answer.addQueryItem(QStringLiteral("state"), state);
        break;
    }
    callback.setQuery(answer);
    return callback;
}

void FakeSpotifyAccounts::attach(FakeBrowser &browser, Consent consent)
{
    // The reaction holds both objects by reference, so both must be alive whenever it runs. The
    // parameter hides the method of the same name, hence this->.
    browser.setReaction([this, &browser, consent](const QUrl &opened) { browser.visit(this->consent(opened, consent)); });
}

FakeServer::Response FakeSpotifyAccounts::authorize(const FakeServer::Request &request)
{
    QUrl address = m_server.url(QStringLiteral("/authorize"));
    // The query is already percent-encoded; strict mode takes it as it is, without tolerant mode's
    // repairs.
    address.setQuery(request.query, QUrl::StrictMode);
    FakeServer::Response response = FakeServer::Response::text(QByteArray(), 302);
    response.headers.append({QByteArrayLiteral("Location"), consent(address).toEncoded()});
    return response;
}

QString FakeSpotifyAccounts::issueRefreshToken()
{
    const QString refresh = nextId("refresh-");
    m_refreshTokens.insert(refresh);
    return refresh;
}

QString FakeSpotifyAccounts::issueAccessToken()
{
    m_lastAccessToken = nextId("access-");
    // Earlier tokens stay in the set, so me() goes on accepting them after a refresh.
    m_accessTokens.insert(m_lastAccessToken);
    return m_lastAccessToken;
}

QByteArray FakeSpotifyAccounts::tokenAnswer(const QString &refreshToken, bool withScope)
{
    issueAccessToken();
    boost::json::object answer;
    answer["access_token"] = jsonString(m_lastAccessToken);
    answer["token_type"] = "Bearer";
    // Left out of the answer altogether when no lifetime is set, instead of being sent as zero.
    if (m_expiresIn)
        answer["expires_in"] = *m_expiresIn;
    // An empty string means no new refresh token, and the field is then missing from the answer.
    if (!refreshToken.isEmpty())
        answer["refresh_token"] = jsonString(refreshToken);
    if (withScope)
        answer["scope"] = jsonString(m_scope);
    return QByteArray::fromStdString(boost::json::serialize(answer));
}

FakeServer::Response FakeSpotifyAccounts::token(const FakeServer::Request &request)
{
    if (!request.header("content-type").startsWith("application/x-www-form-urlencoded"))
        return tokenError("invalid_request");
    const QString body = QString::fromUtf8(request.body);
    if (formValue(body, QStringLiteral("client_id")) != clientId())
        return tokenError("invalid_client", 401);
    const QString grantType = formValue(body, QStringLiteral("grant_type"));

    if (grantType == QLatin1String("authorization_code")) {
        // Counted before the code is looked up, so failed exchanges are included, but requests
        // with a wrong client id are not.
        ++m_codeExchanges;
        const QString code = formValue(body, QStringLiteral("code"));
        // Codes work once.
        const auto grant = m_codes.find(code);
        if (grant == m_codes.end())
            return tokenError("invalid_grant");
        // Copied first because erasing invalidates the iterator. The code is gone before the
        // redirect and verifier are compared, so a failed exchange uses it up.
        const Grant granted = *grant;
        m_codes.erase(grant);
        if (formValue(body, QStringLiteral("redirect_uri")) != granted.redirect)
            return tokenError("invalid_grant");
        // Hashing the verifier must give the challenge sent with the authorize request, which
        // proves that the same client began the sign-in.
        if (pkceChallenge(formValue(body, QStringLiteral("code_verifier"))) != granted.challenge)
            return tokenError("invalid_grant");
        return FakeServer::Response::json(tokenAnswer(issueRefreshToken(), !m_omitScope));
    }
    if (grantType == QLatin1String("refresh_token")) {
        ++m_refreshes;
        const QString refresh = formValue(body, QStringLiteral("refresh_token"));
        if (!m_refreshTokens.contains(refresh))
            return tokenError("invalid_grant");
        QString next;
        // With rotation the old token stops working and the answer carries its successor. Without
        // it `next` stays empty, so the client gets no new one and the old token remains valid.
        if (m_rotate) {
            m_refreshTokens.remove(refresh);
            next = issueRefreshToken();
        }
        return FakeServer::Response::json(tokenAnswer(next, !m_omitScope));
    }
    return tokenError("unsupported_grant_type");
}

FakeServer::Response FakeSpotifyAccounts::me(const FakeServer::Request &request) const
{
    const QByteArray authorization = request.header("authorization");
    // "Bearer " is 7 characters long, so the rest is the token; the scheme is matched with its
    // exact case.
    if (!authorization.startsWith("Bearer ") || !m_accessTokens.contains(QString::fromUtf8(authorization.mid(7))))
        return FakeServer::Response::json(QByteArrayLiteral("{\"error\":{\"status\":401,\"message\":\"Invalid access token\"}}"), 401);
    return FakeServer::Response::json(m_profile);
}
