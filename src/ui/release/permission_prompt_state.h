#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// What the Spotify permission prompt shows: which permission it asks for, whether it is granted
// by now, and whether a sign-in waits in the browser. "Allow" starts a new sign-in that asks for
// every permission the app uses.
class PermissionPromptState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(bool needsLibrary READ needsLibrary WRITE setNeedsLibrary NOTIFY changed)
    Q_PROPERTY(bool needsCoverUpload READ needsCoverUpload WRITE setNeedsCoverUpload NOTIFY changed)
    Q_PROPERTY(bool granted READ granted NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)

public:
    explicit PermissionPromptState(QObject *parent = nullptr);

    AppStore *store() const;
    void setStore(AppStore *store);
    bool needsLibrary() const { return m_needsLibrary; }
    void setNeedsLibrary(bool needs);
    bool needsCoverUpload() const { return m_needsCoverUpload; }
    void setNeedsCoverUpload(bool needs);

    bool granted() const;
    bool waiting() const;
    QString title() const;
    QString line() const;

    Q_INVOKABLE void allow();

Q_SIGNALS:
    void changed();

private:
    QPointer<AppStore> m_store;
    bool m_needsLibrary = false;
    bool m_needsCoverUpload = false;
};
