/*
 * Turns a code or an alert into one JSON POST to the e-mail service, and a failed send into a
 * sentence for the user. sendCodeEmail and sendAlertEmail choose the template and build its
 * parameters, then both hand over to sendEmail. There requestBody wraps the parameters with the
 * account's ids, a fresh client posts them, and refusalMessage words an answer other than 200. The
 * times printed in the mails come from the injected clock.
 */
#include "account/email/email_sender.h"

#include "account/email/email_code_error.h"
#include "core/net/http_client.h"
#include "core/records/json_fields.h"
#include "core/time/clock.h"
#include "core/time/month_names.h"

#include <QScopedPointer>

#include <boost/json/serialize.hpp>

namespace {

// The service answers with a word or a sentence; anything far larger is not its answer.
constexpr qint64 MaxReplyBytes = 64 * 1024;

// Uses the time zone of the computer that sends, so a recipient elsewhere reads the sender's local
// time.
QDateTime localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

} // namespace

// The settings are copied, but the clock is only referenced, so it must outlive the sender.
EmailSender::EmailSender(const EmailSettings &settings, Clock &clock)
    : m_settings(settings)
    , m_clock(clock)
{
}

QString EmailSender::formatClock(const QDateTime &local)
{
    const QTime time = local.time();
    // Both numbers are padded to two digits with zeros: five past nine gives "09:05".
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString EmailSender::formatAlertTime(const QDateTime &local)
{
    const QDate date = local.date();
    // The day is not padded, so the third reads "3 Jan 2026, 09:05". The month name comes from
    // monthAbbreviation rather than from QDate's locale-dependent formatting.
    return QStringLiteral("%1 %2 %3, %4")
        .arg(date.day())
        .arg(monthAbbreviation(date.month()))
        .arg(date.year())
        .arg(formatClock(local));
}

QString EmailSender::refusalMessage(int status, const QByteArray &body)
{
    // Decided by the status alone, before the body is looked at, so a rate limit gets this
    // sentence whatever text comes with it.
    if (status == 429)
        return QStringLiteral("Too many codes sent. Try again in a while.");
    const QString text = QString::fromUtf8(body);
    if (text.toLower().contains(QLatin1String("strict mode")))
        return QStringLiteral("Email codes need “Use Private Key” switched off in EmailJS (Account → Security).");
    // Everything unrecognised ends here, including an empty body. Only a text that names
    // "non-browser" goes on to the account-setting hint below.
    if (!text.contains(QLatin1String("non-browser")))
        return QStringLiteral("Couldn’t send the code. Try again.");
    return QStringLiteral("Email codes are switched off for apps in EmailJS (Account → Security → allow non-browser apps).");
}

// The address and the code each go out under two names, so a template may use either one. "time"
// is the moment the code runs out, not the moment of sending: a code sent at 23:55 shows "00:05".
// "minutes" is fixed text and has to be changed together with CodeLifeMs (600000 ms, which is 10
// minutes).
EmailSender::Parameters EmailSender::codeParameters(const QString &code, const QString &userName,
                                                    const QString &address) const
{
    return {
        {QStringLiteral("email"), address},
        {QStringLiteral("to_email"), address},
        {QStringLiteral("passcode"), code},
        {QStringLiteral("code"), code},
        {QStringLiteral("time"), formatClock(localTime(m_clock.nowMs() + CodeLifeMs))},
        {QStringLiteral("user_name"), userName.isEmpty() ? QStringLiteral("there") : userName},
        {QStringLiteral("minutes"), QStringLiteral("10")},
    };
}

EmailSender::Parameters EmailSender::alertParameters(const QString &message, const QString &title,
                                                     const QString &recipient) const
{
    return {
        {QStringLiteral("email"), recipient},
        {QStringLiteral("title"), title},
        {QStringLiteral("message"), message},
        {QStringLiteral("time"), formatAlertTime(localTime(m_clock.nowMs()))},
    };
}

// A Boost.JSON object keeps the order of insertion, so the fields are serialized as they are added
// here. If a parameter name occurs twice, the later value replaces the earlier one.
QByteArray EmailSender::requestBody(const QString &templateId, const Parameters &parameters) const
{
    boost::json::object values;
    for (const auto &[key, value] : parameters)
        values[JsonFields::string(key)] = JsonFields::string(value);
    boost::json::object body;
    body["service_id"] = JsonFields::string(m_settings.serviceId);
    body["template_id"] = JsonFields::string(templateId);
    body["user_id"] = JsonFields::string(m_settings.userId);
    body["template_params"] = std::move(values);
    return QByteArray::fromStdString(boost::json::serialize(body));
}

// Both arguments are taken by value because the coroutine can outlast the call that started it.
QCoro::Task<void> EmailSender::sendEmail(QString templateId, Parameters parameters) const
{
    const QByteArray body = requestBody(templateId, parameters);
    // A client of its own, deleted later: after a time-out this runs inside the reply's abort().
    QScopedPointer<HttpClient, QScopedPointerDeleteLater> client(new HttpClient(HttpMessages{}, m_clock));
    HttpRequestOptions options;
    options.connectTimeoutMs = ConnectTimeoutMs;
    options.responseTimeoutMs = ResponseTimeoutMs;
    // The answer is a few bytes; a server that stalls inside it must not keep the code step busy.
    options.bodyTimeoutMs = ResponseTimeoutMs;
    options.maxBodyBytes = MaxReplyBytes;
    // The body carries the code: it goes only where it was sent.
    options.followRedirects = false;

    HttpResponse response;
    try {
        QCoro::Task<HttpResponse> sending = client->post(m_settings.sendUrl(), body, QByteArrayLiteral("application/json"), options);
        response = co_await std::move(sending);
    } catch (const HttpError &error) {
        switch (error.kind()) {
        case HttpError::Kind::Timeout:
            // Rethrown unchanged, so a caller can tell a time-out, after which the mail may still
            // have gone out, from a failure that already has its sentence.
            throw;
        case HttpError::Kind::Network:
            throw EmailCodeError(QStringLiteral("No internet connection. Try again."));
        default:
            throw EmailCodeError(QStringLiteral("Couldn’t reach the email service. Try again."));
        }
    }
    // Checked outside the try block, since an answer with a bad status is a reply and not an
    // HttpError. Even another 2xx status counts as a refusal.
    if (response.status != 200)
        throw EmailCodeError(refusalMessage(response.status, response.body));
}

QCoro::Task<void> EmailSender::sendCodeEmail(QString code, QString userName, QString address) const
{
    return sendEmail(m_settings.codeTemplateId, codeParameters(code, userName, address));
}

QCoro::Task<void> EmailSender::sendAlertEmail(QString message, QString title, QString recipient) const
{
    return sendEmail(m_settings.alertTemplateId, alertParameters(message, title, recipient));
}
