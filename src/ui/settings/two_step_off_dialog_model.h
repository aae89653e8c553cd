#pragma once

#include "account/security/security_state_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// "Turn off two-step sign-in?": the password proves it is the user; two-step stays on otherwise.
class TwoStepOffDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit TwoStepOffDialogModel(QObject *parent = nullptr);

    SecurityStateInterface *security() const { return m_security; }
    void setSecurity(SecurityStateInterface *security);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    Q_INVOKABLE void confirm(const QString &password);

    static QString notYourPasswordText();

Q_SIGNALS:
    void changed();
    // Two-step sign-in is off: the dialog closes.
    void done();

private:
    QCoro::Task<void> run(QString password);

    QPointer<SecurityStateInterface> m_security;
    bool m_busy = false;
    QString m_error;
};
