#pragma once

#include "app/store/app_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


// "Sign out everywhere?": what it will do on this PC, and the store's sign-out. The sign-out runs
// to its end even when the dialog is closed meanwhile.
class SignOutEverywhereDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The consequences in their order: {icon, text} each.
    Q_PROPERTY(QVariantList consequences READ consequences NOTIFY changed)

public:
    explicit SignOutEverywhereDialogModel(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    bool busy() const { return m_busy; }
    QVariantList consequences() const;

    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void changed();
    // The sign-out has run: `failure` is "" when the account server confirmed it (or there was no
    // session), else the sentence to show.
    void finished(const QString &failure);

private:
    QCoro::Task<void> run();

    QPointer<AppStore> m_store;
    bool m_busy = false;
};
