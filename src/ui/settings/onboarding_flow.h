#pragma once

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>


class SpotifyAccountInterface;

// The first-run flow's state and rules: eight steps (welcome and consent, Spotify, how the user
// heard of Tallowen, age range, username, Gmail address, the code to it, the app password), what
// makes each one ready, where Continue and Back lead, and the finish that writes the answers into
// the settings. A user welcomed before who lacks the address or the password starts at the
// Gmail step. One flow per showing; nothing of it is kept but what the finish writes.
//
// The view shows the step's controls and hands every edit and press here; it runs the step change
// and the closing motion, and reports the end of the closing motion with closingFinished().
class OnboardingFlow : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The app lock the flow asks and sets; the store's unless another is given before the store.
    Q_PROPERTY(SecurityStateInterface *security READ security WRITE setSecurity NOTIFY storeChanged)

    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    // The last step change went to a higher index.
    Q_PROPERTY(bool forward READ forward NOTIFY stepChanged)
    Q_PROPERTY(bool welcomedBefore READ welcomedBefore NOTIFY changed)

    Q_PROPERTY(QString heardFrom READ heardFrom WRITE setHeardFrom NOTIFY changed)
    Q_PROPERTY(QString otherText READ otherText WRITE setOtherText NOTIFY changed)
    Q_PROPERTY(QString ageRange READ ageRange WRITE setAgeRange NOTIFY changed)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY changed)
    Q_PROPERTY(QString gmail READ gmail WRITE setGmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString passwordAgain READ passwordAgain WRITE setPasswordAgain NOTIFY changed)
    // The existing password, asked on the Gmail step before the address of a profile that has one
    // may change.
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY changed)

    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(int nextStep READ nextStepOfCurrent NOTIFY changed)
    Q_PROPERTY(int previousStep READ previousStepOfCurrent NOTIFY changed)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY changed)
    Q_PROPERTY(bool continueShown READ continueShown NOTIFY changed)
    Q_PROPERTY(bool continueEnabled READ continueEnabled NOTIFY changed)
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY changed)
    // "play" on the last step, "forward" on the middle ones, "" on the first.
    Q_PROPERTY(QString continueIcon READ continueIcon NOTIFY changed)
    Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

    Q_PROPERTY(QString usernameLine READ usernameLine NOTIFY changed)
    Q_PROPERTY(bool usernameLineIsProblem READ usernameLineIsProblem NOTIFY changed)
    Q_PROPERTY(bool gmailLocked READ gmailLocked NOTIFY changed)
    Q_PROPERTY(bool gmailNeedsPassword READ gmailNeedsPassword NOTIFY changed)
    Q_PROPERTY(QString gmailPasswordError READ gmailPasswordError NOTIFY changed)
    Q_PROPERTY(GmailStatus gmailStatus READ gmailStatus NOTIFY changed)
    Q_PROPERTY(QString gmailStatusText READ gmailStatusText NOTIFY changed)
    // The address the code goes to: the Gmail text trimmed and in lower case.
    Q_PROPERTY(QString codeAddress READ codeAddress NOTIFY changed)
    Q_PROPERTY(MatchStatus matchStatus READ matchStatus NOTIFY changed)
    Q_PROPERTY(QString matchText READ matchText NOTIFY changed)
    Q_PROPERTY(bool checkingBreach READ checkingBreach NOTIFY changed)

    Q_PROPERTY(bool autoAdvancePending READ autoAdvancePending NOTIFY changed)

    Q_PROPERTY(QStringList heardFromAnswers READ heardFromAnswers CONSTANT)
    Q_PROPERTY(QStringList ageRangeAnswers READ ageRangeAnswers CONSTANT)

public:
    enum Step { Welcome, Spotify, HeardFrom, AgeRange, Username, Gmail, GmailCode, Password, StepCount };
    Q_ENUM(Step)
    enum class GmailStatus { None, Good, Problem };
    Q_ENUM(GmailStatus)
    // The line under the password fields: a breach warning, the match, or nothing.
    enum class MatchStatus { None, Match, Mismatch, Breached, Failed };
    Q_ENUM(MatchStatus)

    static constexpr qint64 AutoAdvanceMs = 1300;

    // Timers run on the clock of the kit of the engine that makes it, unless one is given.
    explicit OnboardingFlow(QObject *parent = nullptr);
    explicit OnboardingFlow(Clock &clock, QObject *parent = nullptr);
    ~OnboardingFlow() override;

    void classBegin() override {}
    void componentComplete() override;

    AppStore *store() const { return m_store; }
    // Starts the flow on the store's settings, once.
    void setStore(AppStore *store);
    SecurityStateInterface *security() const;
    void setSecurity(SecurityStateInterface *security);

    int step() const { return m_step; }
    bool forward() const { return m_forward; }
    bool welcomedBefore() const { return m_welcomedBefore; }

    QString heardFrom() const { return m_heardFrom.value_or(QString()); }
    void setHeardFrom(const QString &answer);
    QString otherText() const { return m_otherText; }
    void setOtherText(const QString &text);
    QString ageRange() const { return m_ageRange.value_or(QString()); }
    void setAgeRange(const QString &answer);
    QString userName() const { return m_userName; }
    // The user's typing: from now on Spotify's name no longer fills the field.
    void setUserName(const QString &text);
    QString gmail() const { return m_gmail; }
    void setGmail(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString passwordAgain() const { return m_passwordAgain; }
    void setPasswordAgain(const QString &text);
    QString currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString &text);

    // The step rules, on the flow's answers and the app lock.
    bool stepReady(int step) const;
    bool ready() const { return stepReady(m_step); }
    // The step Continue leads to from `step`, or -1 when the flow ends after it.
    int nextStep(int step) const;
    int previousStep(int step) const;
    int nextStepOfCurrent() const { return nextStep(m_step); }
    int previousStepOfCurrent() const { return previousStep(m_step); }
    bool backEnabled() const;
    bool continueShown() const;
    bool continueEnabled() const;
    QString continueLabel() const;
    QString continueIcon() const;
    bool finishing() const { return m_finishing; }
    bool busy() const { return m_checkingBreach || m_checkingCurrentPassword; }

    QString usernameLine() const;
    bool usernameLineIsProblem() const;
    bool gmailLocked() const { return m_gmailLocked; }
    bool gmailNeedsPassword() const;
    QString gmailPasswordError() const { return m_gmailPasswordError; }
    GmailStatus gmailStatus() const;
    QString gmailStatusText() const;
    QString codeAddress() const { return m_gmail.trimmed().toLower(); }
    MatchStatus matchStatus() const;
    QString matchText() const;
    bool checkingBreach() const { return m_checkingBreach; }
    bool autoAdvancePending() const { return m_autoAdvance != 0; }

    static QStringList heardFromAnswers();
    static QStringList ageRangeAnswers();
    // The greeting the username step previews, at the local hour of `nowMs`.
    static QString greetingAt(const QString &name, qint64 nowMs);

    // Switches to `step` (clamped to the eight), dropping a pending auto-advance; leaving the
    // Spotify step ends a sign-in still open in the browser.
    Q_INVOKABLE void showStep(int step);
    // Continue, Enter and the fields' submits.
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void continueWithoutSpotify();
    Q_INVOKABLE void connectSpotify();
    Q_INVOKABLE void openSignInPageAgain();
    Q_INVOKABLE void cancelSpotifySignIn();
    // The Gmail field lost the focus.
    Q_INVOKABLE void gmailFocusLost();
    // The code step found the code right.
    Q_INVOKABLE void codeVerified();
    // The closing motion has run to its end: the answers are written.
    Q_INVOKABLE void closingFinished();

    // The sentence for a password that could not be set (the key could not be made or saved).
    static QString passwordFailedText();
    static QString wrongCurrentPasswordText();

Q_SIGNALS:
    void storeChanged();
    void stepChanged();
    void changed();
    // The last step is done: the view runs the closing motion, then calls closingFinished().
    void closingStarted();

private:
    void start();
    void prefillGmail();
    void spotifyChanged();
    void firstNameFromSpotify();
    void cancelAutoAdvance();
    Clock &clock() const;
    QCoro::Task<void> finishWithPassword(QString password);
    QCoro::Task<void> confirmCurrentPassword(QString password);
    void beginClosing();
    void holdGate(bool hold);
    SpotifyAccountInterface *spotify() const;

    QPointer<AppStore> m_store;
    QPointer<SecurityStateInterface> m_security;
    Clock *m_ownClock = nullptr;
    bool m_started = false;
    int m_step = Welcome;
    bool m_forward = true;
    bool m_welcomedBefore = false;
    std::optional<QString> m_heardFrom;
    std::optional<QString> m_ageRange;
    QString m_otherText;
    QString m_userName;
    QString m_gmail;
    QString m_password;
    QString m_passwordAgain;
    QString m_currentPassword;
    bool m_usernameTouched = false;
    bool m_showGmailProblem = false;
    bool m_gmailLocked = false;
    bool m_currentPasswordConfirmed = false;
    bool m_checkingCurrentPassword = false;
    QString m_gmailPasswordError;
    bool m_checkingBreach = false;
    std::optional<QString> m_breachWarning;
    bool m_passwordFailed = false;
    bool m_finishing = false;
    // Bumped by every edit of the password fields: a check for an older password is dropped.
    quint64 m_passwordGeneration = 0;
    Clock::TimerId m_autoAdvance = 0;
    Clock *m_autoAdvanceClock = nullptr;
    bool m_completed = false;
    bool m_holdsGate = false;
};
