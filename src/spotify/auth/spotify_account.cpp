/*
 * Signs in with an authorization code and PKCE, keeps the tokens in memory and in a file, and
 * hands out an access token, renewing it when it is about to run out. connect opens the browser
 * and suspends on a shared result that the loopback callback, the timer or a cancel ends; the code
 * then goes to postTokenRequest and the answer to storeTokens. A refresh takes the same last two
 * steps. Each stored answer replaces the m_tokens map with a new one, so refreshTokens can compare
 * pointers after its wait to learn whether the link changed meanwhile.
 */
#include "spotify/auth/spotify_account.h"

#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/net/open_in_browser.h"
#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/time/clock.h"
#include "core/auth/callback_page.h"
#include "core/auth/constant_time.h"
#include "core/auth/pkce.h"
#include "spotify/auth/spotify_sign_in_error.h"
#include "core/records/json_fields.h"

#include <QTcpSocket>
#include <QtDebug>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <exception>
#include <limits>

namespace {

const QString BindFailed = QStringLiteral("Tallowen couldn't start the sign-in (another sign-in may be open). Close it and try again.");
const QString TimedOut = QStringLiteral("Sign-in timed out. Click Connect to try again.");
const QString DidNotFinish = QStringLiteral("Sign-in didn\u2019t finish. Please try again.");
const QString NotAccepted = QStringLiteral("Sign-in wasn\u2019t accepted. Please try again.");
const QString Cancelled = QStringLiteral("Sign-in was cancelled.");
const QString Refused = QStringLiteral("You chose not to connect.");
const QString SignedOut = QStringLiteral("You were signed out. Connect again to continue.");
const QString NoAccess = QStringLiteral("This account doesn\u2019t have access yet.");

// The 180 s wait ran out.
struct SignInTimeout {};

HttpMessages tokenMessages()
{
    return HttpMessages{DidNotFinish, TimedOut, DidNotFinish, DidNotFinish};
}

using JsonFields::nonEmptyString;
using JsonFields::stringMember;

// Turns a lifetime in seconds into an absolute time in milliseconds, clamped instead of
// overflowing. With nowMs 1000000 and 3600 seconds the result is 1000000 + 3600000 = 4600000. The
// limits are divided by 1000 before comparing, so the check itself never multiplies the untrusted
// number. It relies on nowMs not being negative, since Max - nowMs would overflow otherwise.
qint64 saturatingExpiry(qint64 nowMs, qint64 expiresInSeconds)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    if (expiresInSeconds > (Max - nowMs) / 1000)
        return Max;
    if (expiresInSeconds < (Min + nowMs) / 1000)
        return Min;
    return nowMs + expiresInSeconds * 1000;
}

} // namespace

// The redirect address reads m_settings, not the parameter, which has been moved from by then;
// this works because m_settings is declared before m_redirectAddress. connect replaces the address
// with the port the server really got.
SpotifyAccount::SpotifyAccount(ProtectedFile tokenFile, SpotifySettings settings, Clock &clock, QObject *parent)
    : SpotifyAccountInterface(parent)
    , m_settings(std::move(settings))
    , m_clock(clock)
    , m_tokenFile(std::move(tokenFile))
    , m_redirectAddress(QStringLiteral("http://127.0.0.1:%1/callback").arg(m_settings.callbackPort))
{
}

SpotifyAccount::SpotifyAccount(ProtectedFile tokenFile, QObject *parent)
    : SpotifyAccount(std::move(tokenFile), SpotifySettings::fromEnvironment(), Clock::system(), parent)
{
}

SpotifyAccount::~SpotifyAccount()
{
    // The server is a child object, deleted only in the QObject base destructor when this class's
    // members are already gone. Its handler uses those members, so it is closed while they still
    // exist.
    if (m_callbackServer)
        m_callbackServer->close();
}

QString SpotifyAccount::requestedScopes()
{
    return QStringLiteral("user-read-private user-read-email user-library-read playlist-read-private "
                          "playlist-read-collaborative user-read-playback-state user-modify-playback-state "
                          "streaming playlist-modify-public playlist-modify-private user-library-modify "
                          "ugc-image-upload");
}

bool SpotifyAccount::isConnected() const
{
    return m_status == SpotifyStatus::connected || (m_status == SpotifyStatus::waiting && m_tokens);
}

std::optional<boost::json::object> SpotifyAccount::tokens() const
{
    if (!m_tokens)
        return std::nullopt;
    return *m_tokens;
}

QString SpotifyAccount::grantedScope() const
{
    return m_tokens ? stringMember(*m_tokens, "scope").value_or(QString()) : QString();
}

bool SpotifyAccount::canEditPlaylists() const
{
    return grantedScope().contains(QLatin1String("playlist-modify"));
}

bool SpotifyAccount::canEditLibrary() const
{
    // The scope test is by substring, so either playlist-modify scope satisfies the first half;
    // the library scope alone is not enough.
    return canEditPlaylists() && grantedScope().contains(QLatin1String("user-library-modify"));
}

bool SpotifyAccount::canUploadCovers() const
{
    return canEditPlaylists() && grantedScope().contains(QLatin1String("ugc-image-upload"));
}

bool SpotifyAccount::hasWriteScope(bool needsLibraryEdits, bool needsCoverUploads) const
{
    if (needsCoverUploads)
        return canUploadCovers();
    if (needsLibraryEdits)
        return canEditLibrary();
    return canEditPlaylists();
}

QUrl SpotifyAccount::accountsUrl(const QByteArray &path) const
{
    return QueryBuilder::join(m_settings.accountsBase, path);
}

// ---- sign-in ----

QString SpotifyAccount::buildAuthorizeAddress(const QString &state, const QString &challenge) const
{
    // Only the challenge, a hash of the verifier, travels through the browser. The verifier itself
    // is sent later with the code, which proves that both requests come from the same sign-in.
    const FormFields query{
        {QStringLiteral("client_id"), m_settings.clientId},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("redirect_uri"), m_redirectAddress},
        {QStringLiteral("scope"), requestedScopes()},
        {QStringLiteral("state"), state},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("code_challenge"), challenge},
    };
    return QString::fromLatin1(accountsUrl("/authorize").toEncoded() + '?' + encodeForm(query));
}

// Runs one sign-in from start to clean-up. Everything the later steps need (verifier, state,
// redirect, result) lives in the coroutine frame, so it survives the suspensions even if members
// change meanwhile.
QCoro::Task<void> SpotifyAccount::connect()
{
    // The status alone is not enough: a disconnect during the code exchange sets it to
    // disconnected while this coroutine is still running. m_signInRunning stays true until the
    // clean-up is done, so a second sign-in cannot take over the server and result members too
    // early.
    if (m_status == SpotifyStatus::waiting || m_signInRunning)
        co_return;
    m_message.clear();
    const QString verifier = randomUrlSafeString(64);
    const QString challenge = pkceChallenge(verifier);
    const QString state = randomUrlSafeString(24);

    auto *server = new LoopbackHttpServer(
        [this, state](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            handleSignInCallback(request, responder, state);
        },
        m_clock, this);
    // Listening comes before any sign-in state is set, so a taken port leaves nothing to undo but
    // the server object.
    if (!server->listen(m_settings.callbackPort)) {
        delete server;
        failSignIn(BindFailed);
        co_return;
    }
    m_callbackServer = server;
    m_signInRunning = true;
    m_redirectAddress = QStringLiteral("http://127.0.0.1:%1/callback").arg(server->port());
    m_authorizeAddress = buildAuthorizeAddress(state, challenge);
    m_status = SpotifyStatus::waiting;
    m_cancelFired = false;
    auto result = std::make_shared<CallbackResult>();
    m_callbackResult = result;
    Q_EMIT changed();

    // The account may be destroyed during any co_await below. After each one self is tested first,
    // and the coroutine returns without touching a member when it is gone.
    QPointer<SpotifyAccount> self(this);
    // The token request must repeat the very redirect_uri given to the authorize page, so it is
    // copied before the wait.
    const QString redirect = m_redirectAddress;
    std::optional<QString> failure;
    bool profileNext = false;
    Clock::TimerId timer = 0;
    try {
        openInBrowser(m_authorizeAddress);
        // The lambda shares ownership of the result and does not use this account. The failure it
        // sets surfaces as a SignInTimeout thrown from the co_await below.
        timer = m_clock.singleShot(m_settings.signInWaitMs, this, [result] {
            result->fail(std::make_exception_ptr(SignInTimeout{}));
        });
        // Three outcomes: a code string, an empty optional for a cancel, or an exception for a
        // refusal, a bad callback or the time-out.
        const std::optional<QString> code = co_await awaitCallback();
        if (!self)
            co_return;
        // Setting timer to 0 tells the clean-up after the try block that there is nothing left to
        // cancel; it still cancels when the wait ended by an exception.
        m_clock.cancel(std::exchange(timer, 0));
        if (!code) {
            endCancelledSignIn();
        } else {
            const FormFields form{
                {QStringLiteral("client_id"), m_settings.clientId},
                {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                {QStringLiteral("code"), *code},
                {QStringLiteral("redirect_uri"), redirect},
                {QStringLiteral("code_verifier"), verifier},
            };
            const boost::json::object answer = co_await postTokenRequest(accountsUrl("/api/token"), form);
            if (!self)
                co_return;
            if (m_cancelFired) {
                // Cancelled or disconnected while the code was exchanged: the user asked for no link.
                endCancelledSignIn();
            } else {
                // Tokens are stored before the status changes and changed is emitted, so a
                // listener that sees connected also finds the tokens.
                storeTokens(answer);
                m_status = SpotifyStatus::connected;
                Q_EMIT changed();
                profileNext = true;
            }
        }
    } catch (const SignInTimeout &) {
        failure = TimedOut;
    } catch (const SpotifySignInError &error) {
        failure = error.message();
    } catch (const HttpError &error) {
        failure = error.kind() == HttpError::Kind::Timeout ? TimedOut : DidNotFinish;
    } catch (const std::exception &) {
        failure = DidNotFinish;
    }
    if (!self)
        co_return;
    if (timer)
        m_clock.cancel(timer);
    if (failure)
        failSignIn(*failure);
    // Clean-up for every ending that reaches this point: success, cancel and failure. The profile
    // is fetched only afterwards, so a slow profile request neither keeps the callback port open
    // nor blocks another sign-in.
    closeCallbackServer();
    m_callbackResult.reset();
    m_signInRunning = false;
    if (profileNext)
        co_await fetchProfile();
}

// Acts once per sign-in and leaves the status alone; connect sets it when it resumes. If the code
// has already arrived and is being exchanged, m_cancelFired is what makes connect throw the answer
// away.
void SpotifyAccount::cancelSignIn()
{
    if (m_status != SpotifyStatus::waiting || m_cancelFired)
        return;
    m_cancelFired = true;
    if (const auto result = m_callbackResult)
        result->settle(std::nullopt);
}

QCoro::Task<std::optional<QString>> SpotifyAccount::awaitCallback()
{
    // The local pointer keeps the result alive for the whole wait, whatever happens to
    // m_callbackResult.
    const std::shared_ptr<CallbackResult> result = m_callbackResult;
    co_return co_await result->wait();
}

void SpotifyAccount::handleSignInCallback(const LoopbackHttpServer::Request &request,
                                          const LoopbackHttpServer::Responder &responder, const QString &expectedState)
{
    // The browser also asks for things like a page icon; those must not end the sign-in.
    if (request.path != QLatin1String("/callback")) {
        responder.respond(404, QByteArray(), QByteArray());
        return;
    }
    const QUrlQuery &query = request.query;
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const bool hasError = query.hasQueryItem(QStringLiteral("error"));
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    // queryItemValue gives an empty string for a missing item, so the presence of state is tested
    // separately from its value.
    const bool stateMatches = query.hasQueryItem(QStringLiteral("state")) && constantTimeEquals(state, expectedState);

    QString heading = QStringLiteral("Not connected");
    QString message = QStringLiteral("Something went wrong. Close this tab and try again from Tallowen's Settings.");
    const QList<std::pair<QByteArray, QByteArray>> noStore{{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")}};
    if (!stateMatches) {
        // Not from this sign-in's page (an old tab, another program): it neither links an account
        // nor ends the wait for the real answer.
        responder.respond(400, callbackPageHtml(heading, message).toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"),
                          noStore);
        return;
    }
    if (!hasError && !code.isEmpty()) {
        heading = QStringLiteral("You're connected");
        message = QStringLiteral("Your account is linked to Tallowen. You can close this tab and go back to the app.");
    } else if (hasError && error == QLatin1String("access_denied")) {
        message = QStringLiteral("You chose not to connect. You can close this tab; try again from Tallowen's Settings any time.");
    }
    // The page is answered before the result is settled, because settling can lead to
    // closeCallbackServer, which drops the connections.
    responder.respond(200, callbackPageHtml(heading, message).toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"),
                      noStore);

    const std::shared_ptr<CallbackResult> result = m_callbackResult;
    // A reloaded callback page still gets its answer above, but the first outcome stands.
    if (!result || result->isFinished())
        return;
    if (hasError && error == QLatin1String("access_denied"))
        result->fail(std::make_exception_ptr(SpotifySignInError(Refused)));
    else if (hasError || code.isEmpty())
        // An empty code cannot be exchanged; asking the token endpoint would only be refused.
        result->fail(std::make_exception_ptr(SpotifySignInError(DidNotFinish)));
    else
        result->settle(code);
}

void SpotifyAccount::closeCallbackServer()
{
    m_authorizeAddress.clear();
    LoopbackHttpServer *server = m_callbackServer;
    m_callbackServer = nullptr;
    if (!server)
        return;
    // Pages already answered go to the system before the connections are dropped; closing only
    // cuts what is still open. This can run inside the server's own request handler: the server
    // itself goes on the next turn.
    const auto sockets = server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->flush();
    server->close();
    server->deleteLater();
}

// A failed attempt does not cost the user an earlier link: with tokens still held the status
// returns to connected and only the message tells of the failure.
void SpotifyAccount::failSignIn(const QString &message)
{
    m_status = m_tokens ? SpotifyStatus::connected : SpotifyStatus::error;
    m_message = message;
    Q_EMIT changed();
}

// Like failSignIn, but a cancel without an earlier link ends as disconnected, not as an error.
void SpotifyAccount::endCancelledSignIn()
{
    m_status = m_tokens ? SpotifyStatus::connected : SpotifyStatus::disconnected;
    m_message = Cancelled;
    Q_EMIT changed();
}

QCoro::Task<boost::json::object> SpotifyAccount::postTokenRequest(QUrl tokenUrl, FormFields form)
{
    HttpRequestOptions options;
    options.responseTimeoutMs = TokenRequestTimeoutMs;
    options.bodyTimeoutMs = TokenRequestTimeoutMs;
    options.maxBodyBytes = 256 * 1024;
    // The form holds a code or a refresh token, which must not be passed on to another address.
    options.followRedirects = false;
    const HttpMessages messages = tokenMessages();
    // A client of its own for this one request, closed when it ends.
    HttpClient client(messages, m_clock);
    auto request = client.post(tokenUrl, encodeForm(form), QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"), options);
    const HttpResponse response = co_await std::move(request);

    // A refusal is a refusal whatever its body holds.
    if (response.status == 400 || response.status == 401)
        throw SpotifySignInError(NotAccepted);
    // An empty body leaves this object empty and falls through to the status error. So a 503
    // without a body fails with Kind::Status, while a 503 with an HTML page fails with
    // Kind::BadBody. A 200 without an access token also ends as a status error.
    boost::json::object answer;
    if (!response.body.isEmpty()) {
        if (!HttpClient::decodeUtf8(response.body))
            throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not valid UTF-8"), messages.badBody, tokenUrl);
        boost::system::error_code error;
        boost::json::value value = boost::json::parse(
            boost::json::string_view(response.body.constData(), size_t(response.body.size())), error);
        if (error || !value.is_object())
            throw HttpError(HttpError::Kind::BadBody, QStringLiteral("Body is not a JSON object"), messages.badBody, tokenUrl);
        answer = std::move(value.get_object());
    }
    if (response.status == 200 && nonEmptyString(answer, "access_token"))
        co_return answer;
    throw HttpError(HttpError::Kind::Status, QStringLiteral("Spotify answered %1").arg(response.status), messages.status,
                    tokenUrl, response.status);
}

QCoro::Task<void> SpotifyAccount::fetchProfile()
{
    QPointer<SpotifyAccount> self(this);
    // This may refresh the token first, and a refused refresh signs the user out; either way no
    // token means no request.
    const std::optional<QString> token = co_await validAccessToken();
    if (!self || !token)
        co_return;

    HttpClient client(HttpMessages{DidNotFinish, DidNotFinish, DidNotFinish, DidNotFinish}, m_clock);
    HttpRequestOptions options;
    options.responseTimeoutMs = 20000;
    options.bodyTimeoutMs = 20000;
    // The bearer token goes only where it was sent: a redirect is an answer, not a new address.
    options.followRedirects = false;
    options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()});
    HttpResponse response;
    try {
        response = co_await client.get(QueryBuilder::join(m_settings.apiBase, "/v1/me"), options);
    } catch (const std::exception &) {
        co_return;
    }
    // A disconnect may have come during the request; the profile of a dropped link must not
    // reappear.
    if (!self || !m_tokens)
        co_return;

    if (response.status == 403) {
        m_message = NoAccess;
        Q_EMIT changed();
        co_return;
    }
    if (response.status != 200)
        co_return;
    boost::json::value value;
    try {
        value = client.parseJson(response.body, response.url);
    } catch (const std::exception &) {
        co_return;
    }
    if (!value.is_object())
        co_return;
    const boost::json::object &me = value.get_object();

    SpotifyProfile profile;
    const std::optional<QString> displayName = ReplyJson::text(me, "display_name");
    const std::optional<QString> id = ReplyJson::text(me, "id");
    // Trimming is only for the test; the name is kept as sent. A display_name of two spaces with
    // the id "abc" gives "abc", and with neither the name is "You".
    if (displayName && !displayName->trimmed().isEmpty())
        profile.displayName = *displayName;
    else if (id && !id->isEmpty())
        profile.displayName = *id;
    else
        profile.displayName = QStringLiteral("You");
    if (const boost::json::value *images = me.if_contains("images"); images && images->is_array()) {
        const boost::json::array &list = images->get_array();
        if (!list.empty() && list.front().is_object())
            profile.avatarUrl = ReplyJson::text(list.front().get_object(), "url");
    }
    // A missing product compares unequal, so the account then counts as not premium.
    profile.isPremium = stringMember(me, "product") == QStringLiteral("premium");
    profile.id = id.value_or(QString());
    profile.email = ReplyJson::text(me, "email").value_or(QString());
    m_profile = profile;
    Q_EMIT changed();
}

// ---- tokens ----

std::optional<QString> SpotifyAccount::heldAccessToken() const
{
    return m_tokens ? nonEmptyString(*m_tokens, "access_token") : std::nullopt;
}

QCoro::Task<std::optional<QString>> SpotifyAccount::validAccessToken()
{
    if (!m_tokens)
        co_return std::nullopt;
    // A map without expires_at reads as 0 and is therefore refreshed. At nowMs 1000000 the sum
    // below is 1060000: a token expiring at 1060001 is used as it is, one expiring at 1060000 is
    // refreshed.
    const qint64 expiresAt = ReplyJson::integer(*m_tokens, "expires_at", 0);
    // Written as a sum so that no stored value can overflow it.
    if (m_clock.nowMs() + ExpiryMarginMs < expiresAt)
        co_return heldAccessToken();

    // The current map is captured, so the refresh works on the tokens held now and can later tell
    // whether they were replaced.
    auto refreshed = m_pendingRefresh.join([this, map = m_tokens] { return refreshTokens(map); });
    co_return co_await std::move(refreshed);
}

// Renews the tokens in map and stores them only if map is still the held one. The pointer serves
// as a version mark: storeTokens makes a new map, while expireToken and stampGuard edit in place
// and so do not invalidate a running refresh.
QCoro::Task<std::optional<QString>> SpotifyAccount::refreshTokens(TokenMap map)
{
    const std::optional<QString> refreshToken = nonEmptyString(*map, "refresh_token");
    if (!refreshToken) {
        // Nothing can renew this token: a link that cannot make a single call is no link.
        if (m_tokens == map)
            signOutRefused();
        co_return heldAccessToken();
    }
    m_offline = false;
    QPointer<SpotifyAccount> self(this);
    const FormFields form{
        {QStringLiteral("client_id"), m_settings.clientId},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), *refreshToken},
    };
    std::optional<boost::json::object> answer;
    bool refused = false;
    try {
        answer = co_await postTokenRequest(accountsUrl("/api/token"), form);
    } catch (const SpotifySignInError &) {
        refused = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return std::nullopt;
    // Tested before the refusal, so a late refusal of an old refresh token cannot sign out a newer
    // link.
    if (m_tokens != map)
        co_return heldAccessToken(); // a new sign-in or a disconnect came first; it wins
    if (refused) {
        signOutRefused();
        co_return std::nullopt;
    }
    // The tokens stay held, so the next validAccessToken call tries again.
    if (!answer) {
        m_offline = true;
        co_return std::nullopt;
    }
    // The service may leave out the refresh token, which means that the old one remains in use.
    if (!nonEmptyString(*answer, "refresh_token"))
        (*answer)["refresh_token"] = JsonFields::string(*refreshToken);
    storeTokens(*answer);
    co_return heldAccessToken();
}

// The message is set after disconnect because disconnect clears it.
void SpotifyAccount::signOutRefused()
{
    disconnect();
    m_message = SignedOut;
    Q_EMIT changed();
}

void SpotifyAccount::storeTokens(const boost::json::object &answer)
{
    // Without expires_in the token counts as valid for 3600 seconds.
    const qint64 expiresIn = ReplyJson::integer(answer, "expires_in", 3600);
    // A new map is built instead of editing the held one, so that a refresh still waiting on the
    // old map sees that it was replaced. The old map stays readable until the end, for the refresh
    // token and guard carried over from it.
    auto map = std::make_shared<boost::json::object>();
    (*map)["access_token"] = JsonFields::string(stringMember(answer, "access_token").value_or(QString()));
    if (const auto refresh = nonEmptyString(answer, "refresh_token"))
        (*map)["refresh_token"] = JsonFields::string(*refresh);
    else if (const auto held = m_tokens ? nonEmptyString(*m_tokens, "refresh_token") : std::nullopt)
        (*map)["refresh_token"] = JsonFields::string(*held);
    else
        (*map)["refresh_token"] = nullptr;
    (*map)["expires_at"] = saturatingExpiry(m_clock.nowMs(), expiresIn);
    (*map)["scope"] = JsonFields::string(stringMember(answer, "scope").value_or(requestedScopes()));
    // The current guard wins; without one the earlier map's guard is kept. If there is neither,
    // the key is left out, and loadStoredTokens then accepts the file without a guard check.
    std::optional<QString> guard = m_guardGetter ? m_guardGetter() : std::nullopt;
    if (!guard && m_tokens)
        guard = stringMember(*m_tokens, "guard");
    if (guard)
        (*map)["guard"] = JsonFields::string(*guard);
    m_tokens = map;
    writeTokenFile();
}

void SpotifyAccount::writeTokenFile()
{
    if (!m_tokens)
        return;
    // The text is a snapshot taken now, though the queue writes it later. A change to the map
    // after this point needs another call to reach the file.
    m_tokenFile.write(QString::fromStdString(boost::json::serialize(*m_tokens)));
}

// Edits the held map in place and in memory only; the refresh that follows writes the file. The 0
// is below any current time plus margin, so the next check fails.
void SpotifyAccount::expireToken()
{
    if (m_tokens)
        (*m_tokens)["expires_at"] = 0;
}

QCoro::Task<void> SpotifyAccount::loadStoredTokens()
{
    // A link made before the load (a sign-in already) is newer than the file.
    if (m_tokens)
        co_return;
    // A write or delete still waiting in the queue must land first, or the file read here would be
    // out of date.
    m_tokenFile.flush();
    const std::optional<QString> text = m_tokenFile.file().readText();
    if (!text)
        co_return;
    const QByteArray utf8 = text->toUtf8();
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(utf8.constData(), size_t(utf8.size())), error);
    if (error || !value.is_object())
        co_return; // kept: the next sign-in writes over it
    m_tokens = std::make_shared<boost::json::object>(std::move(value.get_object()));

    const std::optional<QString> current = m_guardGetter ? m_guardGetter() : std::nullopt;
    // A file stamped A loads only while the current guard is A; with guard B or none the link is
    // dropped and the file deleted. A file without a stamp is accepted and gets the current guard
    // below.
    if (const boost::json::value *stored = m_tokens->if_contains("guard")) {
        // Written under another lock, or under a lock that is gone: not ours to use.
        if (!current || !stored->is_string() || stringMember(*m_tokens, "guard") != current) {
            disconnect();
            co_return;
        }
    }
    stampGuard(current);
    // A sign-in already waiting keeps its status; isConnected is true anyway now that tokens are
    // held.
    if (m_status != SpotifyStatus::waiting)
        m_status = SpotifyStatus::connected;
    Q_EMIT changed();
    co_await fetchProfile();
}

// Without a guard nothing changes, so an existing stamp stays. An equal stamp returns early and
// saves a file write.
void SpotifyAccount::stampGuard(const std::optional<QString> &guard)
{
    if (!m_tokens || !guard)
        return;
    if (stringMember(*m_tokens, "guard") == guard)
        return;
    (*m_tokens)["guard"] = JsonFields::string(*guard);
    writeTokenFile();
}

void SpotifyAccount::disconnect()
{
    // This must come while the status is still waiting, since cancelSignIn does nothing in any
    // other state and a running code exchange would then link the account again.
    cancelSignIn();
    // Dropping the map also makes a refresh under way discard its answer, as its map no longer
    // matches.
    m_tokens.reset();
    m_profile.reset();
    m_message.clear();
    m_tokenFile.remove();
    m_status = SpotifyStatus::disconnected;
    Q_EMIT changed();
}
