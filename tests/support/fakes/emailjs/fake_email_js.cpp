/*
 * Plays the receiving end of an e-mail API: one POST route parses the body into an Email, checks
 * its ids against the settings read from the environment at construction, and appends it to a list
 * that lastCodeFor() searches. Only accepted e-mails reach the list and the callback.
 */
#include "support/fakes/emailjs/fake_email_js.h"

#include "core/records/json_fields.h"

#include <boost/json/parse.hpp>

QString FakeEmailJs::Email::parameter(const QString &key) const
{
    // The first entry with the key wins; an absent key gives a null string.
    for (const auto &[name, value] : parameters) {
        if (name == key)
            return value;
    }
    return QString();
}

FakeEmailJs::FakeEmailJs(QObject *parent)
    : QObject(parent)
    , m_settings(EmailSettings::fromEnvironment())
{
    m_server.route("POST", sendPath(), [this](const FakeServer::Request &request) { return answer(request); });
}

FakeEmailJs::~FakeEmailJs() = default;

void FakeEmailJs::exportEnvironment() const
{
    qputenv(environmentVariable().toLatin1().constData(), baseUrl().toEncoded());
}

void FakeEmailJs::setReply(int status, const QByteArray &body)
{
    // The body matters only for a status other than 200: an accepted e-mail is answered with a
    // fixed "OK".
    m_status = status;
    m_body = body;
}

std::optional<QString> FakeEmailJs::lastCodeFor(const QString &address) const
{
    // Walks from the newest back, so after two codes to one address the later one is returned. The
    // address must match exactly, case included.
    for (auto it = m_sent.crbegin(); it != m_sent.crend(); ++it) {
        if (it->templateId == m_settings.codeTemplateId && it->parameter(QStringLiteral("email")) == address)
            return it->parameter(QStringLiteral("code"));
    }
    return std::nullopt;
}

FakeServer::Response FakeEmailJs::answer(const FakeServer::Request &request)
{
    boost::system::error_code error;
    const boost::json::value body =
        boost::json::parse(std::string_view(request.body.constData(), size_t(request.body.size())), error);
    if (error || !body.is_object())
        return FakeServer::Response::text("The request body is not valid JSON", 400);

    Email email;
    for (const auto &entry : body.get_object())
        email.keys.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())));
    email.serviceId = JsonFields::text(JsonFields::find(body, "service_id"));
    email.templateId = JsonFields::text(JsonFields::find(body, "template_id"));
    email.userId = JsonFields::text(JsonFields::find(body, "user_id"));
    if (const boost::json::value *values = JsonFields::find(body, "template_params"); values && values->is_object()) {
        for (const auto &entry : values->get_object()) {
            email.parameters.append({QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                                     JsonFields::text(&entry.value())});
        }
    }

    // Comes after the parsing and before the id checks: with a reply of 503 set, a malformed body
    // still gets 400, while wrong ids get 503.
    if (m_status != 200)
        return FakeServer::Response::text(m_body, m_status);
    if (email.userId != m_settings.userId)
        return FakeServer::Response::text("The Public Key is invalid", 400);
    if (email.serviceId != m_settings.serviceId)
        return FakeServer::Response::text("The service ID is invalid", 400);
    if (email.templateId != m_settings.codeTemplateId && email.templateId != m_settings.alertTemplateId)
        return FakeServer::Response::text("The template ID is invalid", 400);

    // Recorded before the callback runs, so a callback that looks at sent() or lastCodeFor()
    // already finds this e-mail.
    m_sent.append(email);
    if (m_onSent)
        m_onSent(email);
    return FakeServer::Response::text("OK");
}
