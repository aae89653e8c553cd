#pragma once

#include "account/email/email_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <utility>

class Clock;

// Mails codes and alerts through the e-mail sending service: one POST per e-mail names a template
// of the service account and fills its parameters (the wording lives in the templates). Holds no
// state; every send has an HTTP client of its own.
class EmailSender
{
public:
    // Template parameters in the order they are sent.
    using Parameters = QList<std::pair<QString, QString>>;

    static constexpr qint64 ConnectTimeoutMs = 12000;
    static constexpr qint64 ResponseTimeoutMs = 20000;
    // The code's life as the code e-mail states it.
    static constexpr qint64 CodeLifeMs = 10 * 60 * 1000;

    EmailSender(const EmailSettings &settings, Clock &clock);

    const EmailSettings &settings() const { return m_settings; }

    // Completes when the service accepted the e-mail. Throws EmailCodeError with the sentence for
    // a refusal or a failed connection; a time-out passes on as the HttpError it is.
    QCoro::Task<void> sendEmail(QString templateId, Parameters parameters) const;
    QCoro::Task<void> sendCodeEmail(QString code, QString userName, QString address) const;
    QCoro::Task<void> sendAlertEmail(QString message, QString title, QString recipient) const;

    Parameters codeParameters(const QString &code, const QString &userName, const QString &address) const;
    Parameters alertParameters(const QString &message, const QString &title, const QString &recipient) const;
    // {"service_id", "template_id", "user_id", "template_params"} in this order.
    QByteArray requestBody(const QString &templateId, const Parameters &parameters) const;

    // "HH:mm" of a local time, 24-hour.
    static QString formatClock(const QDateTime &local);
    // "31 Dec 2026, 10:22": English month names whatever the system language.
    static QString formatAlertTime(const QDateTime &local);
    // The sentence for an answer other than 200.
    static QString refusalMessage(int status, const QByteArray &body);

private:
    EmailSettings m_settings;
    Clock &m_clock;
};
