#pragma once

#include "core/notify/property_change_relay.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

// The library synchronisation as the store feeds it and the account sync card shows it: whether a
// run is under way, when the library was last in step with the account, and what went wrong.
// `changed` follows every change; each property also has its own signal. The LibrarySync
// implements it.
class LibrarySyncInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    // Invalid before the first sync.
    Q_PROPERTY(QDateTime lastSyncAt READ lastSyncAtValue NOTIFY lastSyncAtChanged)
    // "" when the last run went fine.
    Q_PROPERTY(QString syncError READ syncErrorText NOTIFY syncErrorChanged)

public:
    using QObject::QObject;

    virtual bool syncing() const = 0;
    virtual std::optional<QDateTime> lastSyncAt() const = 0;
    virtual std::optional<QString> syncError() const = 0;
    QDateTime lastSyncAtValue() const { return lastSyncAt().value_or(QDateTime()); }
    QString syncErrorText() const { return syncError().value_or(QString()); }

    // Every notification of the store and of the FollowingStore; never fails towards the caller.
    virtual void onLocalChange() = 0;
    // One synchronisation when signed in; started without waiting.
    Q_INVOKABLE virtual void syncNow() = 0;

Q_SIGNALS:
    void changed();
    void syncingChanged();
    void lastSyncAtChanged();
    void syncErrorChanged();

private:
    PropertyChangeRelay m_relay{this, &LibrarySyncInterface::changed};
};
