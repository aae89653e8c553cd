/*
 * Signs the user in with an e-mailed link, keeps the resulting tokens in memory and in a file,
 * renews them and ends them again. A sign-in opens a loopback server, asks for the mail, waits for
 * the browser to bring back a code and exchanges it for tokens. Since other calls can run during
 * each wait, a coroutine compares what it remembered with m_pendingSignIn, m_signOuts or m_session
 * before it acts on an answer. The guard getter must be in place before restore(), which uses it
 * to decide whether a stored session may be used.
 */
#include "account/session/account_session.h"

#include "account/session/account_error.h"
#include "account/session/account_rejected_error.h"
#include "core/auth/callback_page.h"
#include "core/auth/constant_time.h"
#include "core/auth/pkce.h"
#include "core/net/http_client.h"
#include "core/net/http_error.h"
#include "core/net/query_builder.h"
#include "core/net/reply_json.h"
#include "core/time/clock.h"
#include "core/records/json_fields.h"

#include <QTcpSocket>
#include <QUrlQuery>
#include <QtDebug>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <exception>
#include <limits>

namespace {

const QString NoInternet = QStringLiteral("No internet connection. Try again.");
const QString CouldNotReach = QStringLiteral("Couldn\u2019t reach the server. Try again.");
const QString TooSlow = QStringLiteral("The server is taking too long. Try again.");
const QString WaitAMinute = QStringLiteral("Wait a minute before asking for another link.");
const QString TooManyEmails = QStringLiteral("Too many sign-in emails were sent this hour. Try again later.");
const QString LinkUsed = QStringLiteral("That link has run out or was already used. Send a new one.");
const QString BadAddress = QStringLiteral("That email address doesn\u2019t look right.");
const QString LinkExpired = QStringLiteral("That link has run out. Send a new one.");
const QString NotAccepted = QStringLiteral("The server didn\u2019t accept that. Try again.");
const QString BadAnswer = QStringLiteral("The server didn\u2019t answer properly. Try again.");
const QString PortTaken = QStringLiteral(
    "Tallowen couldn\u2019t get ready for the link (another sign-in may be open). Close it and try again.");
const QString NotClickedInTime = QStringLiteral("The link wasn\u2019t clicked in time. Send a new one.");
const QString DidNotFinish = QStringLiteral("Signing in didn\u2019t finish. Try again.");
const QString SignedOutByServer = QStringLiteral("You were signed out. Sign in again to keep syncing.");

const QString SignedInTitle = QStringLiteral("You\u2019re signed in");
const QString SignedInText = QStringLiteral("Tallowen is signed in to your account. You can close this tab and go back to the app.");
const QString NotSignedInTitle = QStringLiteral("Not signed in");
const QString NotSignedInTail = QStringLiteral(" You can close this tab and send a new link from Tallowen.");

const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

// The wait for the link ran out.
struct SignInTimedOut {};

using JsonFields::nonEmptyString;
using JsonFields::stringMember;

// A missing text becomes JSON null, not an empty string, so the key is still written but later
// reads can tell that there was no value.
boost::json::value optionalJson(const std::optional<QString> &text)
{
    if (!text)
        return nullptr;
    return JsonFields::string(*text);
}

// Turns a lifetime in seconds into an absolute time in milliseconds: at 5000 ms, 3600 seconds give
// 3605000. With a clock at or after zero, dividing the limits first keeps the multiplication from
// overflowing; a lifetime beyond them gives the largest or smallest qint64 instead.
qint64 saturatingExpiry(qint64 nowMs, qint64 lifetimeSeconds)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    if (lifetimeSeconds > (Max - nowMs) / 1000)
        return Max;
    if (lifetimeSeconds < (Min + nowMs) / 1000)
        return Min;
    return nowMs + lifetimeSeconds * 1000;
}

// The order of the keys is their priority. With no match the empty string simply fails the
// contains() tests of the caller.
QString firstText(const boost::json::object &map, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        if (const std::optional<QString> text = ReplyJson::text(map, key))
            return *text;
    }
    return QString();
}

// The sentence for an answer outside 200 to 299.
[[noreturn]] void throwForStatus(int status, const QByteArray &path, const boost::json::object &map)
{
    // The message is lower-cased because it is searched for words; the code is compared as it was
    // sent.
    const QString message = firstText(map, {"msg", "error_description", "message", "error"}).toLower();
    const QString code = firstText(map, {"error_code", "code"});
    // Tested before the refusals below, so that a rate limit is a plain AccountError whatever its
    // status. A 429 that mentions "seconds" asks for a minute's patience; one without it, and
    // without the request-limit code, speaks of too many mails.
    if (status == 429 || code.contains(QLatin1String("rate_limit"))) {
        if (message.contains(QLatin1String("seconds")) || code == QLatin1String("over_request_rate_limit"))
            throw AccountError(WaitAMinute);
        throw AccountError(TooManyEmails);
    }
    // The class matters as much as the sentence: refresh() uses this path too and signs the user
    // out on an AccountRejectedError, while a plain AccountError, as for a 503, only marks the
    // session offline.
    if (status == 404 && path == "/auth/v1/token")
        throw AccountRejectedError(LinkUsed);
    if (status == 400 || status == 401 || status == 403 || status == 422) {
        if (code.contains(QLatin1String("email_address"))
            || (message.contains(QLatin1String("email")) && message.contains(QLatin1String("invalid"))))
            throw AccountRejectedError(BadAddress);
        if (code.contains(QLatin1String("flow_state")) || message.contains(QLatin1String("expired")))
            throw AccountRejectedError(LinkExpired);
        throw AccountRejectedError(NotAccepted);
    }
    throw AccountError(BadAnswer);
}

// Reloads the page with the marker and the fragment, where the server may have put its error,
// moved into the query. The state travels along, or the reload would not be taken.
QByteArray hopPage(const QString &state)
{
    // Browsers do not send the fragment to a server, so a script has to move it. slice(1) drops
    // the "#": "#error=x" arrives as "&error=x". from_hash keeps the second request from getting
    // this page again, which would reload forever. The state goes into the script unescaped and so
    // must stay URL-safe.
    return QByteArrayLiteral("<!doctype html><meta charset=\"utf-8\"><title>Tallowen</title>\n"
                             "<script>location.replace('/auth?from_hash=1&state=")
        + state.toLatin1() + QByteArrayLiteral("&' + location.hash.slice(1));</script>");
}

} // namespace

QString linkErrorText(const QString &error)
{
    // An empty error, as passed for a page with the wrong state, gets the general sentence.
    const QString lower = error.toLower();
    if (lower.contains(QLatin1String("expired")) || lower.contains(QLatin1String("invalid")))
        return QStringLiteral("That link has run out or was already used.");
    return QStringLiteral("That link didn\u2019t work.");
}

QString accountPkceVerifier()
{
    return randomUrlSafeString(64);
}

AccountSession::AccountSession(ProtectedFile sessionFile, AccountServerSettings settings, Clock &clock, QObject *parent)
    : AccountSessionInterface(parent)
    , m_sessionFile(std::move(sessionFile))
    , m_settings(std::move(settings))
    , m_clock(clock)
{
}

AccountSession::~AccountSession()
{
    // The server is a child object, deleted only by the QObject destructor when the members here
    // are already gone. Closing it now happens while they still exist.
    if (m_callbackServer)
        m_callbackServer->close();
}

QString AccountSession::serverNotToldText()
{
    return QStringLiteral("You\u2019re signed out on this PC, but the account server couldn\u2019t be told. "
                          "Other PCs may stay signed in until their sign-in runs out.");
}

std::optional<QString> AccountSession::email() const
{
    return m_session ? stringMember(*m_session, "email") : std::nullopt;
}

QString AccountSession::userId() const
{
    if (!m_session)
        return QString();
    return ReplyJson::text(*m_session, "user_id").value_or(QString());
}

std::optional<boost::json::object> AccountSession::session() const
{
    if (!m_session)
        return std::nullopt;
    // Hands out a copy, so a caller cannot change the map that the refresh and the file writing
    // share.
    return *m_session;
}

quint16 AccountSession::callbackPort() const
{
    return m_callbackServer ? m_callbackServer->port() : 0;
}

// ---- requests ----

QCoro::Task<boost::json::object> AccountSession::authRequest(QByteArray path, boost::json::object body, QueryItems query,
                                                             std::optional<QString> bearer)
{
    // Runs on the session's own clock; logOutInBackground() calls post() directly because it needs
    // another one.
    auto request = post(m_clock, std::move(path), std::move(body), std::move(query), std::move(bearer));
    co_return co_await std::move(request);
}

QCoro::Task<boost::json::object> AccountSession::post(Clock &clock, QByteArray path, boost::json::object body, QueryItems query,
                                                      std::optional<QString> bearer)
{
    // Members are read only before the await below. That lets a background logout go on after the
    // session object is gone, so nothing after the await may touch a member.
    QUrl url = QueryBuilder::join(m_settings.serverBase, path);
    if (!query.isEmpty()) {
        QueryBuilder builder;
        for (const auto &[key, value] : query)
            builder.add(key, value);
        url = builder.applyTo(url);
    }
    HttpRequestOptions options;
    options.connectTimeoutMs = 15000;
    options.responseTimeoutMs = 20000;
    options.bodyTimeoutMs = 20000;
    options.maxBodyBytes = 1024 * 1024;
    // Codes and tokens go only where they were sent.
    options.followRedirects = false;
    options.headers.append({QByteArrayLiteral("apikey"), m_settings.publishableKey.toUtf8()});
    if (bearer)
        options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + bearer->toUtf8()});

    // A client of its own for this one request, closed when it ends.
    HttpClient client(HttpMessages{NoInternet, TooSlow, CouldNotReach, CouldNotReach}, clock);
    const std::string text = boost::json::serialize(body);
    HttpResponse response;
    try {
        auto request = client.post(url, QByteArray(text.data(), qsizetype(text.size())), QByteArrayLiteral("application/json"), options);
        response = co_await std::move(request);
    } catch (const HttpError &error) {
        // A failed connection becomes a plain AccountError, never a rejection, so being without
        // internet does not sign anybody out.
        throw AccountError(error.userMessage());
    }

    // A body that is empty, not UTF-8, not JSON or not an object leaves the map empty and is no
    // error by itself. A logout may therefore answer with nothing, while callers that need tokens
    // must check for access_token.
    boost::json::object map;
    if (!response.body.isEmpty() && HttpClient::decodeUtf8(response.body)) {
        boost::system::error_code error;
        boost::json::value value = boost::json::parse(
            boost::json::string_view(response.body.constData(), size_t(response.body.size())), error);
        if (!error && value.is_object())
            map = std::move(value.get_object());
    }
    if (response.status >= 200 && response.status <= 299)
        co_return map;
    throwForStatus(response.status, path, map);
}

// ---- sign-in ----

QCoro::Task<void> AccountSession::signInWithEmailLink(QString address)
{
    const QString email = address.trimmed().toLower();
    // An earlier run is woken with "no code" and its server stopped first, which frees a fixed
    // callback port before this run listens on it.
    cancelPendingSignIn();
    stopCallbackServer();
    m_message.reset();

    // The mail request carries only the challenge; the verifier stays in this coroutine until the
    // exchange, where the server can check that both come from the same run.
    const QString verifier = accountPkceVerifier();
    const QString challenge = pkceChallenge(verifier);
    // Only a page opened from this run's link carries it.
    const QString state = randomUrlSafeString(32);
    // Shared by this coroutine, the request handler and the timer. Its address also identifies the
    // run: when m_pendingSignIn points elsewhere, a newer run has taken over.
    auto pending = std::make_shared<SignInResult>();

    auto *server = new LoopbackHttpServer(
        [this, state, pending](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            handleCallbackRequest(request, responder, state, pending);
        },
        m_clock, this);
    if (!server->listen(m_settings.callbackPort)) {
        // Not yet in m_callbackServer, so stopCallbackServer() would not find it and it is deleted
        // here.
        delete server;
        endSignIn(PortTaken);
        co_return;
    }
    m_callbackServer = server;
    m_pendingSignIn = pending;
    // dropSession() raises the counter, so a different value after an await means that the user
    // signed out meanwhile.
    const quint64 signOutsAtStart = m_signOuts;
    // The object can be destroyed during an await. Each resumption has to test this pointer before
    // it reads a member.
    QPointer<AccountSession> self(this);

    const QString redirect = QStringLiteral("http://127.0.0.1:%1/auth?state=%2").arg(server->port()).arg(state);
    boost::json::object otp;
    otp["email"] = JsonFields::string(email);
    otp["create_user"] = true;
    otp["code_challenge"] = JsonFields::string(challenge);
    otp["code_challenge_method"] = "s256";
    std::optional<QString> failure;
    try {
        auto sending = authRequest(QByteArrayLiteral("/auth/v1/otp"), std::move(otp), {{QStringLiteral("redirect_to"), redirect}});
        co_await std::move(sending);
    } catch (const AccountError &error) {
        failure = error.text();
    } catch (const std::exception &) {
        failure = DidNotFinish;
    }
    if (!self || m_pendingSignIn != pending)
        co_return; // a newer sign-in took over, with its own server and status
    if (failure) {
        stopCallbackServer();
        m_pendingSignIn.reset();
        // After a sign-out the status and message belong to dropSession(), and a late mail error
        // must not replace them.
        if (m_signOuts == signOutsAtStart)
            endSignIn(failure);
        co_return;
    }

    // The link may already have been opened, or the run cancelled, while the mail request was
    // under way; showing "waiting" would then be out of date.
    if (!pending->isFinished()) {
        m_pendingEmail = email;
        m_status = CloudStatus::waiting;
        Q_EMIT changed();
    }
    // The time-out fails the same result the browser's answer would settle, so the wait below has
    // one place to wake up. The callback captures only the result and touches no member.
    const Clock::TimerId timer = m_clock.singleShot(m_settings.signInWaitMs, this, [pending] {
        pending->fail(std::make_exception_ptr(SignInTimedOut{}));
    });
    try {
        // Three outcomes: a code from the browser, none when the run was cancelled, or an
        // exception for a time-out or a link error.
        const std::optional<QString> code = co_await pending->wait();
        if (!self)
            co_return;
        m_clock.cancel(timer);
        if (m_pendingSignIn != pending)
            co_return;
        if (!code) {
            // Passing no message leaves m_message alone, so a text set by the sign-out that
            // cancelled this run stays visible.
            endSignIn(std::nullopt);
        } else {
            boost::json::object exchange;
            exchange["auth_code"] = JsonFields::string(*code);
            exchange["code_verifier"] = JsonFields::string(verifier);
            auto exchanging = authRequest(QByteArrayLiteral("/auth/v1/token"), std::move(exchange),
                                          {{QStringLiteral("grant_type"), QStringLiteral("pkce")}});
            const boost::json::object answer = co_await std::move(exchanging);
            if (!self)
                co_return;
            if (m_signOuts != signOutsAtStart || m_pendingSignIn != pending) {
                // Signed out, or a newer sign-in started, while the code was exchanged: the user
                // no longer wants this session, so the server ends it too.
                if (const std::optional<QString> token = nonEmptyString(answer, "access_token"))
                    logOutInBackground(*token);
                // Clean up only when this run is still the current one; otherwise the server and
                // the pending result belong to the newer run.
                if (m_pendingSignIn == pending) {
                    stopCallbackServer();
                    m_pendingSignIn.reset();
                }
                co_return;
            }
            if (!nonEmptyString(answer, "access_token"))
                throw AccountError(BadAnswer);
            bool written = true;
            try {
                // storeTokens() sets m_session before it writes the file, so a failed write still
                // leaves a session to work with and the status below holds in both cases.
                storeTokens(answer);
            } catch (const std::exception &) {
                written = false;
            }
            m_pendingEmail.reset();
            m_status = CloudStatus::signedIn;
            if (!written)
                m_message = DidNotFinish; // held for this run; the next start asks again
            Q_EMIT changed();
        }
    } catch (const SignInTimedOut &) {
        failure = NotClickedInTime;
    } catch (const AccountError &error) {
        failure = error.text();
    } catch (const std::exception &) {
        failure = DidNotFinish;
    }
    if (!self)
        co_return;
    // An exception from the wait skips the cancel above, so the timer is stopped here as well.
    m_clock.cancel(timer);
    if (m_pendingSignIn != pending)
        co_return;
    if (failure && m_signOuts == signOutsAtStart)
        endSignIn(failure);
    // Success, cancellation and failure all end here. The handler has often stopped the server
    // already; a second call then finds none and returns.
    stopCallbackServer();
    m_pendingSignIn.reset();
}

void AccountSession::handleCallbackRequest(const LoopbackHttpServer::Request &request,
                                           const LoopbackHttpServer::Responder &responder, const QString &state,
                                           const std::shared_ptr<SignInResult> &pending)
{
    // The answers carry one-time sign-in data in their address, so the browser is told not to keep
    // them.
    const QList<std::pair<QByteArray, QByteArray>> noStore{{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")}};
    // The browser also asks for things like a page icon; those must not end the sign-in.
    if (request.path != QLatin1String("/auth")) {
        responder.respond(404, QByteArray(), HtmlType, noStore);
        return;
    }
    const QUrlQuery &query = request.query;
    const auto item = [&query](const char *key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
    const auto has = [&query](const char *key) { return query.hasQueryItem(QString::fromLatin1(key)); };

    // A page that did not come from this run's link (another program, an old link) neither signs
    // in nor ends the wait.
    if (!has("state") || !constantTimeEquals(item("state"), state)) {
        responder.respond(400, callbackPageHtml(NotSignedInTitle, linkErrorText(QString()) + NotSignedInTail).toUtf8(),
                          HtmlType, noStore);
        return;
    }
    const QString code = item("code");
    const bool hasError = has("error_description") || has("error");
    const QString error = has("error_description") ? item("error_description") : item("error");
    // Nothing usable in the query: the error may sit in the fragment. The hop page fetches it and
    // the wait goes on. If the reload brings nothing either, from_hash is set and the request
    // falls through to the failure below.
    if (code.isEmpty() && !hasError && !has("from_hash")) {
        responder.respond(200, hopPage(state), HtmlType, noStore);
        return;
    }

    // A code wins over an error when both are present, here and when the wait is completed below.
    const QString page = code.isEmpty() ? callbackPageHtml(NotSignedInTitle, linkErrorText(error) + NotSignedInTail)
                                        : callbackPageHtml(SignedInTitle, SignedInText);
    // Answered before the wait is completed, because completing it leads to the server being
    // closed.
    responder.respond(200, page.toUtf8(), HtmlType, noStore);
    // The result can be completed only once; a request that comes after a cancellation or time-out
    // still gets its page but changes nothing.
    if (!pending->isFinished()) {
        if (!code.isEmpty())
            pending->settle(code);
        else
            pending->fail(std::make_exception_ptr(AccountError(linkErrorText(error))));
    }
    // One link, one answer: the server closes once it has completed the wait.
    if (m_pendingSignIn == pending)
        stopCallbackServer();
}

void AccountSession::cancelPendingSignIn()
{
    // Settling with no code, not failing, makes the run end without an error sentence.
    // m_pendingSignIn stays set, because the run itself compares and clears it.
    if (const auto pending = m_pendingSignIn; pending && !pending->isFinished())
        pending->settle(std::nullopt);
}

void AccountSession::stopCallbackServer()
{
    LoopbackHttpServer *server = m_callbackServer;
    // Cleared before anything else, so callbackPort() gives 0 at once and a repeated call does
    // nothing.
    m_callbackServer = nullptr;
    if (!server)
        return;
    // Pages already answered go out before the connections are dropped. This can run inside the
    // server's own request handler: the server itself goes on the next turn.
    const auto sockets = server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->flush();
    server->close();
    server->deleteLater();
}

void AccountSession::endSignIn(const std::optional<QString> &message)
{
    m_pendingEmail.reset();
    // A failed attempt does not cost an existing session: the user who was signed in stays so. The
    // server and the pending result are left for the caller to clear.
    m_status = m_session ? CloudStatus::signedIn : CloudStatus::signedOut;
    if (message)
        m_message = message;
    Q_EMIT changed();
}

// ---- tokens ----

void AccountSession::storeTokens(const boost::json::object &answer)
{
    const boost::json::object &user = ReplyJson::object(answer, "user");
    const qint64 lifetime = ReplyJson::integer(answer, "expires_in", DefaultLifetimeSeconds);
    // Keeps the old map alive for the fallbacks below: a renewal that leaves out the refresh
    // token, user id or address must not erase them. The access token has no fallback, so callers
    // check for it first.
    const SessionMap previous = m_session;
    const auto previousText = [&previous](std::string_view key) {
        return previous ? stringMember(*previous, key) : std::nullopt;
    };

    // A new map, not an edit of the old one, because refresh() recognises a replaced session by
    // its pointer.
    auto map = std::make_shared<boost::json::object>();
    (*map)["access_token"] = JsonFields::string(stringMember(answer, "access_token").value_or(QString()));
    std::optional<QString> refreshToken = nonEmptyString(answer, "refresh_token");
    (*map)["refresh_token"] = optionalJson(refreshToken ? refreshToken : previousText("refresh_token"));
    (*map)["expires_at"] = saturatingExpiry(m_clock.nowMs(), lifetime);
    std::optional<QString> id = ReplyJson::text(user, "id");
    (*map)["user_id"] = optionalJson(id ? id : previousText("user_id"));
    std::optional<QString> address = stringMember(user, "email");
    (*map)["email"] = optionalJson(address ? address : previousText("email"));
    // The current guard wins, then the one stored before. With neither, the key is left out, and
    // restore() treats such a session as not yet stamped.
    std::optional<QString> guard = m_guardGetter ? m_guardGetter() : std::nullopt;
    if (!guard)
        guard = previousText("guard");
    if (guard)
        (*map)["guard"] = JsonFields::string(*guard);
    // Set before writing: when the write throws, the session still holds for this run.
    m_session = map;
    writeSessionFile();
}

void AccountSession::writeSessionFile()
{
    if (!m_session)
        return;
    m_sessionFile.writeText(QString::fromStdString(boost::json::serialize(*m_session)));
}

std::optional<QString> AccountSession::heldAccessToken() const
{
    // Does not look at the expiry; an empty token counts as none.
    return m_session ? nonEmptyString(*m_session, "access_token") : std::nullopt;
}

QCoro::Task<std::optional<QString>> AccountSession::validAccessToken()
{
    if (!m_session)
        co_return std::nullopt;
    // A missing expiry reads as 0 and leads to a renewal, as does the 0 that expireToken() writes.
    const qint64 expiresAt = ReplyJson::integer(*m_session, "expires_at", 0);
    // Written as a sum so that no stored value can overflow it.
    if (m_clock.nowMs() + ExpiryMarginMs < expiresAt)
        co_return heldAccessToken();

    // The session pointer is captured by value, so refresh() can tell later whether m_session is
    // still the one it started from.
    auto refreshed = m_refreshing.join([this, map = m_session] { return refresh(map); });
    co_return co_await std::move(refreshed);
}

QCoro::Task<std::optional<QString>> AccountSession::refresh(SessionMap map)
{
    m_offline = false;
    QPointer<AccountSession> self(this);
    boost::json::object body;
    body["refresh_token"] = optionalJson(stringMember(*map, "refresh_token"));
    std::optional<boost::json::object> answer;
    // A refusal and any other failure are kept apart: the first ends the session, the second
    // leaves answer empty and keeps the session for another try.
    bool rejected = false;
    try {
        auto request = authRequest(QByteArrayLiteral("/auth/v1/token"), std::move(body),
                                   {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
        answer = co_await std::move(request);
    } catch (const AccountRejectedError &) {
        rejected = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return std::nullopt;
    // Signed out, or signed in anew, meanwhile: that wins, and this answer is not stored.
    if (m_session != map)
        co_return heldAccessToken();
    if (rejected) {
        signOut(SignedOutByServer);
        co_return std::nullopt;
    }
    // A successful status without an access token is treated like a lost connection: the stored
    // tokens stay as they are.
    if (!answer || !nonEmptyString(*answer, "access_token")) {
        m_offline = true;
        co_return std::nullopt;
    }
    try {
        storeTokens(*answer);
    } catch (const std::exception &) {
        qWarning("The account session file could not be written; the session is kept for this run");
    }
    co_return heldAccessToken();
}

void AccountSession::expireToken()
{
    // Changes the shared map in place, so a renewal already under way still sees the same pointer
    // and may store its answer. The file is not rewritten.
    if (m_session)
        (*m_session)["expires_at"] = 0;
}

// ---- signing out ----

void AccountSession::dropSession(const std::optional<QString> &message)
{
    // Raised before the pending run is woken, so the run finds the new count when it resumes. The
    // run also stops its own callback server.
    ++m_signOuts;
    cancelPendingSignIn();
    m_session.reset();
    m_sessionFile.remove();
    m_status = CloudStatus::signedOut;
    m_pendingEmail.reset();
    m_message = message;
    Q_EMIT changed();
}

void AccountSession::signOut(const std::optional<QString> &message)
{
    // Read first, since dropSession() clears the session that holds it.
    const std::optional<QString> token = heldAccessToken();
    dropSession(message);
    if (token)
        logOutInBackground(*token);
}

void AccountSession::logOutInBackground(const QString &accessToken)
{
    // The lambda captures nothing: a coroutine's parameters are copied into its frame, while
    // captures would vanish with this temporary lambda at the first suspension.
    [](AccountSession *session, QString token) -> QCoro::Task<void> {
        try {
            // Nobody waits for it and it may outlive the session: its time-outs run on the
            // process's own clock.
            auto request = session->post(Clock::system(), QByteArrayLiteral("/auth/v1/logout"), boost::json::object(), {}, token);
            co_await std::move(request);
        } catch (const std::exception &) {
            // The session is gone here either way.
        }
    }(this, accessToken);
}

QCoro::Task<std::optional<QString>> AccountSession::signOutConfirmed()
{
    // This copy of the pointer keeps the tokens readable after dropSession() has reset the member.
    // The PC is signed out first, whatever the server says later.
    const SessionMap map = m_session;
    dropSession(std::nullopt);
    if (!map)
        co_return std::nullopt;

    std::optional<QString> token = nonEmptyString(*map, "access_token");
    const qint64 expiresAt = ReplyJson::integer(*map, "expires_at", 0);
    try {
        // An expired token could not end anything: renew it first, for the server's sake only.
        if (!token || m_clock.nowMs() + ExpiryMarginMs >= expiresAt) {
            boost::json::object body;
            body["refresh_token"] = optionalJson(stringMember(*map, "refresh_token"));
            auto renewing = authRequest(QByteArrayLiteral("/auth/v1/token"), std::move(body),
                                        {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
            const boost::json::object answer = co_await std::move(renewing);
            // The renewed token is used for the logout below and not stored, so the dropped
            // session does not come back.
            token = nonEmptyString(answer, "access_token");
        }
        if (!token)
            co_return serverNotToldText();
        auto ending = authRequest(QByteArrayLiteral("/auth/v1/logout"), boost::json::object(), {}, token);
        co_await std::move(ending);
    } catch (const std::exception &) {
        // A refusal lands here as well as a network failure, because in both cases the server has
        // not confirmed the end.
        co_return serverNotToldText();
    }
    co_return std::nullopt;
}

// ---- start and guard ----

void AccountSession::restore()
{
    // No file, or one that does not hold a JSON object, leaves the state untouched and sends no
    // signal.
    const std::optional<QString> text = m_sessionFile.readText();
    if (!text)
        return;
    const QByteArray utf8 = text->toUtf8();
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(utf8.constData(), size_t(utf8.size())), error);
    if (error || !value.is_object())
        return;
    m_session = std::make_shared<boost::json::object>(std::move(value.get_object()));

    // Stored "a" with current "b", or with no current guard, signs out; a file without a guard is
    // accepted and stamped with "b" below. Without a getter nothing is compared.
    const std::optional<QString> current = m_guardGetter ? m_guardGetter() : std::nullopt;
    if (m_guardGetter && m_session->contains("guard")) {
        // Written under another lock, or under a lock that is gone: not ours to use.
        if (!current || stringMember(*m_session, "guard") != current) {
            signOut();
            return;
        }
    }
    setGuard(current);
    m_status = CloudStatus::signedIn;
    Q_EMIT changed();
}

void AccountSession::setGuard(const std::optional<QString> &guard)
{
    // No guard given means "leave the stamp", not "remove it", and an equal one saves a needless
    // write.
    if (!m_session || !guard || stringMember(*m_session, "guard") == guard)
        return;
    (*m_session)["guard"] = JsonFields::string(*guard);
    try {
        // A failed write is only logged: the map in memory already carries the new guard, and the
        // next successful write of the session takes it along.
        writeSessionFile();
    } catch (const std::exception &) {
        qWarning("The account session file could not be re-stamped");
    }
}
