#pragma once

#include "account/security/security_state_interface.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the security section shows of the app lock, row by row: the password, the Gmail and its
// verification, two-step sign-in, the remembered PC, the newest activity and the way out of every
// session. It keeps nothing of its own: every text follows the lock and the stored Gmail.
class SecuritySectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY securityChanged)
    // The stored Gmail (user_email), trimmed and lower-cased; "" when none.
    Q_PROPERTY(QString userEmail READ userEmail WRITE setUserEmail NOTIFY changed)

    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY changed)
    Q_PROPERTY(QString passwordSubtitle READ passwordSubtitle NOTIFY changed)
    Q_PROPERTY(QString passwordAction READ passwordAction NOTIFY changed)
    Q_PROPERTY(bool gmailVerified READ gmailVerified NOTIFY changed)
    Q_PROPERTY(QString gmailTitle READ gmailTitle NOTIFY changed)
    Q_PROPERTY(QString gmailSubtitle READ gmailSubtitle NOTIFY changed)
    Q_PROPERTY(bool canVerifyGmail READ canVerifyGmail NOTIFY changed)
    Q_PROPERTY(bool twoStepOn READ twoStepOn NOTIFY changed)
    Q_PROPERTY(bool twoStepEnabled READ twoStepEnabled NOTIFY changed)
    Q_PROPERTY(QString twoStepSubtitle READ twoStepSubtitle NOTIFY changed)
    Q_PROPERTY(bool pcRemembered READ pcRemembered NOTIFY changed)
    Q_PROPERTY(QString pcTitle READ pcTitle NOTIFY changed)
    Q_PROPERTY(QString pcSubtitle READ pcSubtitle NOTIFY changed)
    Q_PROPERTY(bool hasActivity READ hasActivity NOTIFY changed)
    Q_PROPERTY(QString activitySubtitle READ activitySubtitle NOTIFY changed)
    // The whole log, newest first: {text, time, icon, colour} for each entry.
    Q_PROPERTY(QVariantList activity READ activity NOTIFY changed)

public:
    explicit SecuritySectionModel(QObject *parent = nullptr);
    // The activity's times are told against `clock`; without one, the clock of the engine's kit.
    explicit SecuritySectionModel(Clock &clock, QObject *parent = nullptr);

    SecurityStateInterface *security() const { return m_security; }
    void setSecurity(SecurityStateInterface *security);
    QString userEmail() const { return m_userEmail; }
    void setUserEmail(const QString &address);

    bool hasPassword() const;
    QString passwordSubtitle() const;
    QString passwordAction() const;
    bool gmailVerified() const;
    QString gmailTitle() const;
    QString gmailSubtitle() const;
    bool canVerifyGmail() const;
    bool twoStepOn() const;
    bool twoStepEnabled() const;
    QString twoStepSubtitle() const;
    bool pcRemembered() const;
    QString pcTitle() const;
    QString pcSubtitle() const;
    bool hasActivity() const;
    QString activitySubtitle() const;
    QVariantList activity() const;

    // Two-step sign-in goes on at once; turning it off asks for the password (its own dialog).
    Q_INVOKABLE bool turnOnTwoStep();
    Q_INVOKABLE void forgetPc();
    Q_INVOKABLE void lockNow();

Q_SIGNALS:
    void securityChanged();
    void changed();

private:
    qint64 nowMs() const;

    QPointer<SecurityStateInterface> m_security;
    QString m_userEmail;
    Clock *m_clock = nullptr;
};
