#include "support/fakes/account/fake_account_server.h"

#include "core/auth/pkce.h"
#include "core/net/endpoints.h"

#include <QUrlQuery>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace {

FakeServer::Response authError(int status, const char *errorCode, const char *message)
{
    boost::json::object body;
    body["code"] = status;
    body["error_code"] = errorCode;
    body["msg"] = message;
    return FakeServer::Response::json(QByteArray::fromStdString(boost::json::serialize(body)), status);
}

boost::json::object jsonBody(const FakeServer::Request &request)
{
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(
        boost::json::string_view(request.body.constData(), size_t(request.body.size())), error);
    if (error || !value.is_object())
        return {};
    return value.get_object();
}

QString textOf(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *value = object.if_contains(key);
    if (!value || !value->is_string())
        return QString();
    return QString::fromStdString(std::string(value->get_string()));
}

FakeServer::Response redirectTo(const QUrl &url)
{
    FakeServer::Response response = FakeServer::Response::text(QByteArray(), 303);
    response.headers.append({QByteArrayLiteral("Location"), url.toEncoded()});
    return response;
}

} // namespace

FakeAccountServer::FakeAccountServer(QObject *parent)
    : QObject(parent)
{
    m_server.route("POST", QStringLiteral("/auth/v1/otp"), [this](const FakeServer::Request &request) { return otp(request); });
    m_server.route("GET", QStringLiteral("/auth/v1/verify"), [this](const FakeServer::Request &request) { return verify(request); });
    m_server.route("POST", QStringLiteral("/auth/v1/token"), [this](const FakeServer::Request &request) { return token(request); });
    m_server.route("POST", QStringLiteral("/auth/v1/logout"), [this](const FakeServer::Request &request) { return logout(request); });
}

FakeAccountServer::~FakeAccountServer() = default;

AccountServerSettings FakeAccountServer::settings() const
{
    AccountServerSettings settings;
    settings.serverBase = baseUrl();
    settings.publishableKey = publishableKey();
    settings.callbackPort = 0;
    return settings;
}

QString FakeAccountServer::nextId(const char *prefix)
{
    return QString::fromLatin1(prefix) + QString::number(++m_serial) + QLatin1Char('-') + randomUrlSafeString(16);
}

void FakeAccountServer::expireLinks()
{
    for (Flow &flow : m_flows)
        flow.expired = true;
}

FakeServer::Response FakeAccountServer::otp(const FakeServer::Request &request)
{
    if (request.header("apikey") != publishableKey().toUtf8())
        return authError(401, "no_api_key", "No API key found in request");
    const boost::json::object body = jsonBody(request);
    const QString email = textOf(body, "email");
    if (!email.contains(QLatin1Char('@')))
        return authError(400, "email_address_invalid", "Email address is invalid");
    const QString challenge = textOf(body, "code_challenge");
    if (challenge.size() != 43 || textOf(body, "code_challenge_method") != QLatin1String("s256"))
        return authError(400, "validation_failed", "PKCE flow requires code_challenge and code_challenge_method");
    const QUrl redirect(request.queryItem(QStringLiteral("redirect_to")), QUrl::StrictMode);
    if (!redirect.isValid() || redirect.scheme() != QLatin1String("http") || !Endpoints::isLoopbackHost(redirect.host()))
        return authError(400, "validation_failed", "redirect_to is not allowed");

    const QString linkToken = nextId("link-");
    m_flows.insert(linkToken, Flow{email, challenge, redirect});
    QUrl link = m_server.url(QStringLiteral("/auth/v1/verify"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), linkToken);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("magiclink"));
    link.setQuery(query);
    const Link mailed{email, link};
    m_links.append(mailed);
    if (m_onMailed)
        m_onMailed(mailed);
    return FakeServer::Response::json(QByteArrayLiteral("{}"));
}

FakeServer::Response FakeAccountServer::verify(const FakeServer::Request &request)
{
    const auto found = m_flows.find(request.queryItem(QStringLiteral("token")));
    if (found == m_flows.end())
        return authError(404, "not_found", "Link not found");
    Flow &flow = *found;
    QUrl target = flow.redirect;
    if (flow.used || flow.expired) {
        // As the real server does: the error travels in the fragment, which only the page sees.
        target.setFragment(QStringLiteral("error=access_denied&error_code=otp_expired&"
                                          "error_description=Email+link+is+invalid+or+has+expired"));
        return redirectTo(target);
    }
    flow.used = true;
    const QString code = nextId("code-");
    m_codes.insert(code, Code{flow.email, flow.challenge});
    QUrlQuery query(target);
    query.addQueryItem(QStringLiteral("code"), code);
    target.setQuery(query);
    return redirectTo(target);
}

QByteArray FakeAccountServer::session(const QString &email)
{
    const QString access = nextId("access-");
    const QString refresh = nextId("refresh-");
    m_accessTokens.insert(access);
    m_refreshTokens.insert(refresh, email);
    boost::json::object answer;
    answer["access_token"] = access.toStdString();
    answer["token_type"] = "bearer";
    if (m_expiresIn)
        answer["expires_in"] = *m_expiresIn;
    answer["refresh_token"] = refresh.toStdString();
    boost::json::object user;
    user["id"] = userId().toStdString();
    user["email"] = email.toStdString();
    answer["user"] = std::move(user);
    return QByteArray::fromStdString(boost::json::serialize(answer));
}

FakeServer::Response FakeAccountServer::token(const FakeServer::Request &request)
{
    if (request.header("apikey") != publishableKey().toUtf8())
        return authError(401, "no_api_key", "No API key found in request");
    const boost::json::object body = jsonBody(request);
    const QString grant = request.queryItem(QStringLiteral("grant_type"));
    if (grant == QLatin1String("pkce")) {
        ++m_codeExchanges;
        const auto found = m_codes.find(textOf(body, "auth_code"));
        if (found == m_codes.end())
            return authError(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
        const Code code = *found;
        m_codes.erase(found);
        if (pkceChallenge(textOf(body, "code_verifier")) != code.challenge)
            return authError(400, "bad_code_verifier", "code challenge does not match previously saved code verifier");
        return FakeServer::Response::json(session(code.email));
    }
    if (grant == QLatin1String("refresh_token")) {
        ++m_refreshes;
        const QString refresh = textOf(body, "refresh_token");
        const auto found = m_refreshTokens.find(refresh);
        if (found == m_refreshTokens.end())
            return authError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        const QString email = *found;
        m_refreshTokens.erase(found);
        return FakeServer::Response::json(session(email));
    }
    return authError(400, "validation_failed", "unsupported grant_type");
}

FakeServer::Response FakeAccountServer::logout(const FakeServer::Request &request)
{
    const QByteArray authorization = request.header("authorization");
    const QString bearer = QString::fromUtf8(authorization.mid(int(qstrlen("Bearer "))));
    if (!authorization.startsWith("Bearer ") || !m_accessTokens.remove(bearer))
        return authError(401, "bad_jwt", "invalid JWT");
    m_loggedOut.append(bearer);
    return FakeServer::Response::text(QByteArray(), 204);
}
