#pragma once

#include "account/security/security_state_interface.h"
#include "core/time/clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>


// The lock screen's state and actions: the stage it shows, the password try and its messages, the
// waits after wrong tries counted down once a second, the hand-over to a sign-in code, the reset of
// a forgotten password after a code to the verified Gmail, and the way out of a security file that
// could not be trusted. Every decision about passwords, tries, waits and codes is the app lock's;
// this collects what was typed, asks, and says what came back.
class LockScreenModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY securityChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userChanged)
    Q_PROPERTY(QString userEmail READ userEmail WRITE setUserEmail NOTIFY userChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY userChanged)

    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool waitRunning READ waitRunning NOTIFY changed)
    // The password stage's red line: the wait while one runs, else the last failure.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool canUnlock READ canUnlock NOTIFY changed)
    // "Forgot password?" can send a code: there is a verified Gmail to send it to.
    Q_PROPERTY(bool canResetPassword READ canResetPassword NOTIFY changed)
    Q_PROPERTY(QString resetAddress READ resetAddress NOTIFY changed)
    Q_PROPERTY(QString signInCodeAddress READ signInCodeAddress NOTIFY changed)
    // Said over the code step when a reset has to start again with a new code.
    Q_PROPERTY(QString resetNotice READ resetNotice NOTIFY changed)

    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(QString repeatedPassword READ repeatedPassword WRITE setRepeatedPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY newPasswordChanged)

    Q_PROPERTY(QString forgetWarning READ forgetWarning CONSTANT)

public:
    // Password, SignInCode, ForgotCode and NewPassword are the lock's stages; Recovery and ForgetPc
    // stand in for the password while the security file could not be trusted.
    enum class Stage { Password, SignInCode, ForgotCode, NewPassword, Recovery, ForgetPc };
    Q_ENUM(Stage)

    static constexpr qint64 TickMs = 1000;

    // The countdown ticks on the clock of its engine's kit once the screen is built, or on the
    // caller's own clock from now.
    explicit LockScreenModel(QObject *parent = nullptr);
    explicit LockScreenModel(Clock &clock, QObject *parent = nullptr);
    ~LockScreenModel() override;

    void classBegin() override {}
    void componentComplete() override;

    SecurityStateInterface *security() const { return m_security; }
    void setSecurity(SecurityStateInterface *security);
    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QString userEmail() const { return m_userEmail; }
    void setUserEmail(const QString &email);
    QString greeting() const;

    Stage stage() const { return m_stage; }
    bool remember() const { return m_remember; }
    void setRemember(bool remember);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool waitRunning() const;
    QString message() const;
    bool canUnlock() const { return !waitRunning(); }
    bool canResetPassword() const { return !resetAddress().isEmpty(); }
    QString resetAddress() const;
    QString signInCodeAddress() const;
    QString resetNotice() const { return m_resetNotice; }

    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &password);
    QString repeatedPassword() const { return m_repeatedPassword; }
    void setRepeatedPassword(const QString &password);
    bool canSave() const;

    QString forgetWarning() const;

    // A plain Enter (SecurityForms::isPlainEnter) on the screen: unlocks on the password stage, saves on the new-password stage.
    Q_INVOKABLE void enterPressed(const QString &password);

    Q_INVOKABLE void unlock(const QString &password);
    // The sign-in code was right.
    Q_INVOKABLE void finishSignIn();
    Q_INVOKABLE void forgotPassword();
    // The reset code was right.
    Q_INVOKABLE void resetCodeVerified();
    Q_INVOKABLE void saveNewPassword();
    Q_INVOKABLE void back();
    Q_INVOKABLE void askForgetThisPc();
    Q_INVOKABLE void forgetThisPc();

    // The fixed sentences of failures that have no text of their own.
    static QString checkFailedText();
    static QString saveFailedText();
    static QString resetTimedOutText();
    static QString forgetFailedText();

Q_SIGNALS:
    void securityChanged();
    void userChanged();
    void stageChanged();
    void rememberChanged();
    void changed();
    void newPasswordChanged();
    // The typed password has been used: the field empties.
    void passwordUsed();

private:
    QCoro::Task<void> runUnlock(QString password, bool remember);
    QCoro::Task<void> runSave(QString password);
    void setStage(Stage stage);
    Stage restingStage() const;
    void tick();

    QPointer<SecurityStateInterface> m_security;
    QString m_userName;
    QString m_userEmail;
    Stage m_stage = Stage::Password;
    bool m_remember = false;
    bool m_busy = false;
    QString m_error;
    QString m_resetNotice;
    QString m_newPassword;
    QString m_repeatedPassword;
    bool m_waitWasRunning = false;
    std::unique_ptr<ClockRepeatingTimer> m_ticker;
};
