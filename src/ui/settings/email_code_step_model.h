#pragma once

#include "account/security/security_state_interface.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>


// The e-mail code step behind the code boxes: mails a six-digit code to `address` through the app
// lock, counts down the resend wait, checks the typed code and hands over to its owner once it is
// right. Every text comes from the app lock unchanged, except the one for a send that failed in
// another way (the e-mail service did not answer), which has a fixed sentence.
class EmailCodeStepModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY securityChanged)
    // Where the code goes and for which it is verified; the user's name greets them in the mail.
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)

    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    Q_PROPERTY(bool verified READ verified NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText NOTIFY changed)
    Q_PROPERTY(bool linkEnabled READ linkEnabled NOTIFY changed)
    // The link is in the accent colour while it could be pressed but for a running send.
    Q_PROPERTY(bool linkAccent READ linkAccent NOTIFY changed)
    Q_PROPERTY(bool boxesEnabled READ boxesEnabled NOTIFY changed)
    Q_PROPERTY(bool boxesError READ boxesError NOTIFY changed)

public:
    // What the status line under the boxes shows.
    enum class Status { None, Verified, Error, Sending, Sent };
    Q_ENUM(Status)

    static constexpr qint64 HandOverDelayMs = 650;
    static constexpr qint64 ClearAfterErrorMs = 500;
    static constexpr qint64 TickMs = 1000;

    // The countdown and the delays run on the clock of its engine's kit, or on the caller's own.
    explicit EmailCodeStepModel(QObject *parent = nullptr);
    explicit EmailCodeStepModel(Clock &clock, QObject *parent = nullptr);
    ~EmailCodeStepModel() override;

    SecurityStateInterface *security() const { return m_security; }
    void setSecurity(SecurityStateInterface *security);
    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QString userName() const { return m_userName; }
    void setUserName(const QString &name);

    bool busy() const { return m_busy; }
    bool sent() const { return m_sent; }
    bool verified() const { return m_verified; }
    QString error() const { return m_error; }
    Status status() const;
    QString statusText() const;
    QString linkText() const;
    bool linkEnabled() const;
    bool linkAccent() const;
    bool boxesEnabled() const { return m_sent && !m_verified; }
    bool boxesError() const { return !m_error.isEmpty() && m_sent; }

    // The step shows: the first code goes out now and the countdown ticks from here on.
    Q_INVOKABLE void start();
    // "Send the code" / "Send a new code"; nothing while a send runs.
    Q_INVOKABLE void sendCode();
    // The six digits the boxes took.
    Q_INVOKABLE void submitCode(const QString &code);

    // The sentence for a send that failed without one of the e-mail service's own texts.
    static QString noAnswerText();

Q_SIGNALS:
    void securityChanged();
    void addressChanged();
    void userNameChanged();
    void changed();
    // The boxes empty and take the keyboard focus: after a sent code, and a while after a wrong one.
    void clearRequested();
    // The code was right and the check mark has shown for a moment: the owner carries on.
    void handedOver();

private:
    QCoro::Task<void> runSend(QString address, QString userName);
    std::optional<qint64> resendWaitMs() const;
    void tick();
    Clock &clock();

    QPointer<SecurityStateInterface> m_security;
    QString m_address;
    QString m_userName;
    bool m_busy = false;
    bool m_sent = false;
    bool m_verified = false;
    QString m_error;
    bool m_waitWasRunning = false;
    Clock *m_clock = nullptr;
    std::unique_ptr<ClockRepeatingTimer> m_ticker;
    Clock::TimerId m_clearTimer = 0;
};
