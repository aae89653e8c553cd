#pragma once

#include "app/store/app_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the artist page's card actions share (playing the latest release, opening a suggestion):
// the store they work on, and a busy flag that is up while one runs, refuses a second start, and
// comes down on every path the action ends by.
class ArtistCardAction : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ArtistCardAction(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    bool busy() const { return m_busy; }

Q_SIGNALS:
    void storeChanged();
    void busyChanged();

protected:
    // Held by the running action: busy until it goes, when the action is still there then.
    class BusyScope
    {
    public:
        explicit BusyScope(QPointer<ArtistCardAction> action);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        QPointer<ArtistCardAction> m_action;
    };

    // False while one runs or without a store; else busy from now on.
    bool begin();

private:
    void setBusy(bool busy);

    QPointer<AppStore> m_store;
    bool m_busy = false;
};
