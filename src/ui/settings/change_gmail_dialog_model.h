#pragma once

#include "app/store/app_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


// "Change your Gmail": the password first, then a code to the new address. The change is done the
// moment the code proves the new address: the lock has then logged it and warned the old Gmail,
// and this stores the address in the settings, also when the dialog closes before it hands over.
class ChangeGmailDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    // The new address, trimmed and lower-cased.
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(bool passwordOk READ passwordOk NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The new address is verified and stored.
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY changed)

public:
    explicit ChangeGmailDialogModel(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    QString address() const { return m_address; }
    void setAddress(const QString &address);
    bool passwordOk() const { return m_passwordOk; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool confirmed() const { return m_confirmed; }

    // Without a password set any text passes.
    Q_INVOKABLE void checkPassword(const QString &password);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runCheck(QString password);
    void takeVerification();

    QPointer<AppStore> m_store;
    QString m_address;
    bool m_passwordOk = false;
    bool m_busy = false;
    QString m_error;
    bool m_confirmed = false;
};
