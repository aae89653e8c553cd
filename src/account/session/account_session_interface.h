#pragma once

#include "account/session/cloud_status.h"
#include "core/notify/property_change_relay.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The account server session as the store follows it and the account sync card shows and drives
// it: signed out, waiting for the e-mail link, or signed in, with the sentence of the last sign-in
// and the session's address. `changed` follows every change; each property also has its own
// signal. The AccountSession implements it.
class AccountSessionInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ sessionStatus NOTIFY statusChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // The last sentence of the sign-in flow; "" when there is none.
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    // The address a link was sent to, while it is awaited; else "".
    Q_PROPERTY(QString pendingEmail READ pendingEmailText NOTIFY pendingEmailChanged)
    // The signed-in address; "" when there is none.
    Q_PROPERTY(QString email READ emailText NOTIFY emailChanged)

public:
    // CloudStatus under the names QML can use: `AccountSession.SignedIn`.
    enum class Status { SignedOut, Waiting, SignedIn };
    Q_ENUM(Status)
    static_assert(int(Status::SignedOut) == int(CloudStatus::signedOut) && int(Status::Waiting) == int(CloudStatus::waiting)
                  && int(Status::SignedIn) == int(CloudStatus::signedIn));

    using QObject::QObject;

    virtual CloudStatus status() const = 0;
    Status sessionStatus() const { return Status(int(status())); }
    virtual bool signedIn() const = 0;
    virtual std::optional<QString> message() const = 0;
    virtual std::optional<QString> pendingEmail() const = 0;
    virtual std::optional<QString> email() const = 0;
    QString messageText() const { return message().value_or(QString()); }
    QString pendingEmailText() const { return pendingEmail().value_or(QString()); }
    QString emailText() const { return email().value_or(QString()); }

    // Sends a sign-in link to the address and waits for it on the loopback page; reports through
    // status and message, and never fails for server or network trouble.
    virtual QCoro::Task<void> signInWithEmailLink(QString address) = 0;
    // Ends a waiting sign-in without a message.
    Q_INVOKABLE virtual void cancelPendingSignIn() = 0;
    // Drops the session at once, ending with `message` (none: no sentence), and tells the server
    // in the background.
    virtual void signOut(const std::optional<QString> &message) = 0;
    Q_INVOKABLE void signOut() { signOut(std::nullopt); }

Q_SIGNALS:
    void changed();
    void statusChanged();
    void signedInChanged();
    void messageChanged();
    void pendingEmailChanged();
    void emailChanged();

private:
    PropertyChangeRelay m_relay{this, &AccountSessionInterface::changed};
};
