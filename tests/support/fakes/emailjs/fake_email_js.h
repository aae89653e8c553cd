#pragma once

#include "account/email/email_sender.h"
#include "support/fake_server.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// A fake e-mail sending service on a FakeServer: "POST /api/v1.0/email/send" takes the JSON body
// the real service takes and records the e-mail it would have sent. Ids other than this build's
// are refused with 400, as the real service does; setReply() makes every answer a refusal.
class FakeEmailJs : public QObject
{
    Q_OBJECT
public:
    struct Email {
        QStringList keys; // top-level keys of the body, in order
        QString serviceId;
        QString templateId;
        QString userId;
        EmailSender::Parameters parameters; // in order

        QString parameter(const QString &key) const;
    };

    explicit FakeEmailJs(QObject *parent = nullptr);
    ~FakeEmailJs() override;

    static QString environmentVariable() { return QStringLiteral("TALLOWEN_EMAILJS_URL"); }
    static QString sendPath() { return QStringLiteral("/api/v1.0/email/send"); }

    FakeServer &server() { return m_server; }
    QUrl baseUrl() const { return m_server.url(); }
    void exportEnvironment() const;

    // Every answer is this status and body from now on; 200 accepts again.
    void setReply(int status, const QByteArray &body);

    // The e-mails accepted, oldest first.
    QList<Email> sent() const { return m_sent; }
    int sentCount() const { return int(m_sent.size()); }
    // The code of the newest code e-mail to `address`.
    std::optional<QString> lastCodeFor(const QString &address) const;
    // Called for every accepted e-mail.
    void setOnSent(std::function<void(const Email &)> onSent) { m_onSent = std::move(onSent); }

private:
    FakeServer::Response answer(const FakeServer::Request &request);

    FakeServer m_server;
    EmailSettings m_settings;
    int m_status = 200;
    QByteArray m_body = "OK";
    QList<Email> m_sent;
    std::function<void(const Email &)> m_onSent;
};
