#pragma once

#include "account/security/security_state_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The "Set a password" / "Change your password" dialog: the typed passwords, the leak check, and
// the lock's answer. It closes (`done`) only once the new password is stored.
class PasswordDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY changed)
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY changed)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
    Q_PROPERTY(QString repeatedPassword READ repeatedPassword WRITE setRepeatedPassword NOTIFY changed)
    // A password is set: the dialog changes it and asks for the current one.
    Q_PROPERTY(bool changing READ changing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The red line: the failure, else the mismatch once something is typed again.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    explicit PasswordDialogModel(QObject *parent = nullptr);

    SecurityStateInterface *security() const { return m_security; }
    void setSecurity(SecurityStateInterface *security);
    QString currentPassword() const { return m_current; }
    void setCurrentPassword(const QString &text);
    QString newPassword() const { return m_new; }
    void setNewPassword(const QString &text);
    QString repeatedPassword() const { return m_repeated; }
    void setRepeatedPassword(const QString &text);

    bool changing() const;
    QString title() const;
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString message() const;
    bool canSave() const;

    // Saves when the new password keeps the rules and was typed the same twice; Enter in the last
    // field runs it even with the current password left empty (the lock then refuses it).
    Q_INVOKABLE void submit();

    static QString wrongCurrentText();

Q_SIGNALS:
    void changed();
    // The new password is stored: the dialog closes.
    void done();

private:
    bool newPasswordFits() const;
    QCoro::Task<void> run(bool change, QString current, QString next);

    QPointer<SecurityStateInterface> m_security;
    QString m_current;
    QString m_new;
    QString m_repeated;
    bool m_busy = false;
    QString m_error;
};
