#pragma once

#include "account/session/account_session_interface.h"
#include "account/sync/library_sync_interface.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The account card: the sign-in by e-mail link, the wait for the link, and once signed in who it
// is and how the library sync stands. Every state is the session's and the sync's.
class AccountSyncCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountSessionInterface *session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(LibrarySyncInterface *sync READ sync WRITE setSync NOTIFY changed)

    Q_PROPERTY(AccountSessionInterface::Status view READ view NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    Q_PROPERTY(QString signedInTitle READ signedInTitle NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)

public:
    explicit AccountSyncCardModel(QObject *parent = nullptr);
    // "Library synced 5 min ago" is told against `clock`; without one, the clock of the engine's kit.
    explicit AccountSyncCardModel(Clock &clock, QObject *parent = nullptr);

    AccountSessionInterface *session() const { return m_session; }
    void setSession(AccountSessionInterface *session);
    LibrarySyncInterface *sync() const { return m_sync; }
    void setSync(LibrarySyncInterface *sync);

    AccountSessionInterface::Status view() const;
    QString message() const;
    QString waitingText() const;
    QString signedInTitle() const;
    bool syncing() const;
    QString statusText() const;
    bool statusIsError() const;

    // The address goes to the session as typed; the session checks it.
    Q_INVOKABLE void signIn(const QString &address);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void syncNow();

    // "just now", "5 min ago", "3 h ago", "2 days ago".
    static QString timeAgoText(qint64 timeMs, qint64 nowMs);

Q_SIGNALS:
    void changed();

private:
    qint64 nowMs() const;

    QPointer<AccountSessionInterface> m_session;
    QPointer<LibrarySyncInterface> m_sync;
    Clock *m_clock = nullptr;
};
