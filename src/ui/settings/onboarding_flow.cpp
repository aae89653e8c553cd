/*
 * Carries a new user through the setup steps and hands the answers to the store at the end.
 * start() runs once, as soon as a store is there, and copies the saved settings into the flow's
 * own fields; edits stay in those until closingFinished() passes them on, except the password,
 * which finishWithPassword() stores earlier. next() leads either to showStep() or, after the last
 * step, to beginClosing(), whose closingStarted signal has to be answered with closingFinished().
 * The password checks are coroutines that may resume after the user has typed on or the flow is
 * gone, so they look again before they act.
 */
#include "onboarding_flow.h"

#include "account/security/input_rules.h"
#include "account/security/security_state_interface.h"
#include "app/shell/greeting.h"
#include "app/store/app_store.h"
#include "core/net/open_in_browser.h"
#include "spotify/auth/spotify_account_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The first blank-separated word of a Spotify display name.
QString firstWord(const QString &displayName)
{
    // trimmed() drops the leading blanks, so " Ana Lima" gives "Ana"; a name of blanks alone gives
    // an empty string.
    return displayName.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

} // namespace

OnboardingFlow::OnboardingFlow(QObject *parent)
    : QObject(parent)
{
}

// The clock is borrowed, not owned, and has to outlive the flow, whose destructor may still cancel
// a timer on it. Giving one also makes setStore() start the flow at once.
OnboardingFlow::OnboardingFlow(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownClock(&clock)
{
}

OnboardingFlow::~OnboardingFlow()
{
    // The timer's callback captures this, so a pending one is dropped before the members go.
    cancelAutoAdvance();
    // A flow taken away unfinished holds the gate no longer.
    holdGate(false);
}

void OnboardingFlow::componentComplete()
{
    // QML calls this after the initial properties are assigned, so store and security are both in
    // place whatever order they were written in.
    start();
}

Clock &OnboardingFlow::clock() const
{
    return m_ownClock ? *m_ownClock : KitContext::clockOf(this);
}

SecurityStateInterface *OnboardingFlow::security() const
{
    // The pointer clears itself when its object is destroyed, and the store's lock then answers
    // again. The result is null only while there is neither.
    if (m_security)
        return m_security;
    return m_store ? &m_store->securityState() : nullptr;
}

void OnboardingFlow::setSecurity(SecurityStateInterface *security)
{
    // Refused once started: start() has connected to the signals of the lock it found and would
    // not follow a new one.
    if (m_security == security || m_started)
        return;
    m_security = security;
    Q_EMIT storeChanged();
}

SpotifyAccountInterface *OnboardingFlow::spotify() const
{
    return m_store ? m_store->spotifyAccount() : nullptr;
}

void OnboardingFlow::setStore(AppStore *store)
{
    if (m_store == store || m_started)
        return;
    m_store = store;
    Q_EMIT storeChanged();
    // Made in C++ (tests), the flow starts with its store; made in QML, once it is complete.
    if (m_ownClock)
        start();
}

void OnboardingFlow::start()
{
    // Both setStore() and componentComplete() can lead here; the first call that finds a store
    // does the work.
    if (m_started || !m_store)
        return;
    m_started = true;
    const AppSettings &settings = m_store->settings();
    m_userName = settings.userName;
    m_gmail = settings.userEmail;
    // Locked only when a password exists and an address is saved. A profile with a password but no
    // address stays open for one, behind gmailNeedsPassword().
    m_gmailLocked = security()->hasPassword() && !settings.userEmail.isEmpty();
    m_welcomedBefore = settings.welcomed;
    m_step = settings.welcomed ? Gmail : Welcome;
    // A saved answer outside the list was typed by hand: "A podcast" comes back as "Other" with "A
    // podcast" in the text field, the reverse of what closingFinished() does.
    if (settings.heardFrom && !heardFromAnswers().contains(*settings.heardFrom)) {
        m_heardFrom = QStringLiteral("Other");
        m_otherText = *settings.heardFrom;
    } else {
        m_heardFrom = settings.heardFrom;
    }
    m_ageRange = settings.ageRange;

    // Step readiness, the step order and the labels all read the lock, so its changes are passed
    // on as the flow's own.
    connect(security(), &SecurityStateInterface::changed, this, &OnboardingFlow::changed);
    if (SpotifyAccountInterface *account = spotify()) {
        connect(account, &SpotifyAccountInterface::changed, this, &OnboardingFlow::spotifyChanged);
        // The profile may be known before any signal arrives, so it is read here too. A saved name
        // wins over Spotify's.
        if (m_userName.isEmpty() && account->profile())
            m_userName = firstWord(account->profile()->displayName);
    }
    prefillGmail();
    Q_EMIT stepChanged();
    Q_EMIT changed();
}

void OnboardingFlow::prefillGmail()
{
    // Fills only an empty field, and no longer once a problem may be shown: an address the user
    // has cleared by then is not put back.
    if (!m_gmail.isEmpty() || m_showGmailProblem)
        return;
    SpotifyAccountInterface *account = spotify();
    const QString email = account && account->profile() ? account->profile()->email : QString();
    if (!gmailAddressProblem(email))
        m_gmail = email.trimmed().toLower();
}

void OnboardingFlow::spotifyChanged()
{
    SpotifyAccountInterface *account = spotify();
    if (!account)
        return;
    firstNameFromSpotify();
    prefillGmail();
    if (m_step == Spotify && account->status() == SpotifyStatus::connected) {
        // Each change while connected starts the wait afresh, so a burst of signals gives one
        // step: with changes at 0 and 500 ms, the flow moves on at 1800 ms.
        cancelAutoAdvance();
        // Remembered because a timer id means something only to the clock that gave it, and
        // clock() looks its answer up anew at each call.
        m_autoAdvanceClock = &clock();
        m_autoAdvance = m_autoAdvanceClock->singleShot(AutoAdvanceMs, this, [this] {
            // Cleared first, so that showStep() does not try to cancel a timer that has already
            // fired and autoAdvancePending reads false.
            m_autoAdvance = 0;
            if (m_step == Spotify)
                showStep(HeardFrom);
            else
                Q_EMIT changed();
        });
    }
    Q_EMIT changed();
}

void OnboardingFlow::firstNameFromSpotify()
{
    // Not checked for null here: spotifyChanged() has done so before calling.
    SpotifyAccountInterface *account = spotify();
    const bool linked = account->status() == SpotifyStatus::connected
        || (account->status() == SpotifyStatus::waiting && account->holdsTokens());
    // Typing ends the filling for good, even if the user empties the field again.
    if (linked && account->profile() && !m_usernameTouched && m_userName.trimmed().isEmpty())
        m_userName = firstWord(account->profile()->displayName);
}

void OnboardingFlow::cancelAutoAdvance()
{
    // Id 0 stands for no timer, so a second call does nothing.
    if (m_autoAdvance && m_autoAdvanceClock)
        m_autoAdvanceClock->cancel(m_autoAdvance);
    m_autoAdvance = 0;
}

// --- the answers -------------------------------------------------------------------------------

void OnboardingFlow::setHeardFrom(const QString &answer)
{
    if (m_heardFrom == answer)
        return;
    // An empty string is kept as no answer, which is what makes stepReady() hold the step back;
    // heardFrom() still reads as "".
    m_heardFrom = answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    Q_EMIT changed();
}

void OnboardingFlow::setOtherText(const QString &text)
{
    if (m_otherText == text)
        return;
    m_otherText = text;
    Q_EMIT changed();
}

void OnboardingFlow::setAgeRange(const QString &answer)
{
    if (m_ageRange == answer)
        return;
    // As with heardFrom, clearing the answer makes the step unready again.
    m_ageRange = answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    Q_EMIT changed();
}

void OnboardingFlow::setUserName(const QString &text)
{
    // Setting the text already there still counts the first time: with "Ana" filled in from
    // Spotify, setUserName("Ana") marks the field as touched.
    if (m_userName == text && m_usernameTouched)
        return;
    m_userName = text;
    m_usernameTouched = true;
    Q_EMIT changed();
}

void OnboardingFlow::setGmail(const QString &text)
{
    // A locked address ignores edits without a signal.
    if (m_gmail == text || m_gmailLocked)
        return;
    m_gmail = text;
    Q_EMIT changed();
}

void OnboardingFlow::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    // A warning or a failure was about the password as it was; a check still running is too.
    m_breachWarning.reset();
    m_passwordFailed = false;
    ++m_passwordGeneration;
    // Cleared here because the outdated check returns without touching the flag; left set, busy()
    // would keep Continue off.
    m_checkingBreach = false;
    Q_EMIT changed();
}

void OnboardingFlow::setPasswordAgain(const QString &text)
{
    if (m_passwordAgain == text)
        return;
    m_passwordAgain = text;
    // An edit of the repeat drops a running check too, or it would go on to store a password the
    // two fields no longer agree on. A breach warning stays, since the password it speaks of has
    // not changed.
    ++m_passwordGeneration;
    m_checkingBreach = false;
    Q_EMIT changed();
}

void OnboardingFlow::setCurrentPassword(const QString &text)
{
    if (m_currentPassword == text)
        return;
    m_currentPassword = text;
    m_gmailPasswordError.clear();
    Q_EMIT changed();
}

// --- the rules ---------------------------------------------------------------------------------

bool OnboardingFlow::stepReady(int step) const
{
    switch (step) {
    case Welcome:
    case Spotify:
        return true;
    case HeardFrom:
        // "Other" needs words with it: a text of blanks alone does not make the step ready.
        return m_heardFrom && (*m_heardFrom != QLatin1String("Other") || !m_otherText.trimmed().isEmpty());
    case AgeRange:
        return m_ageRange.has_value();
    case Username:
        return !usernameProblem(m_userName);
    case Gmail:
        return !gmailNeedsPassword() && !gmailAddressProblem(m_gmail);
    case GmailCode:
        // The verification is read from the lock for the address as it stands now, so going back
        // and changing the address makes this step unready again unless the new one is verified
        // too.
        return security() && security()->isVerifiedEmail(m_gmail);
    case Password:
        return !passwordRuleMessage(m_password) && m_passwordAgain == m_password && !m_checkingBreach;
    default:
        return false;
    }
}

int OnboardingFlow::nextStep(int step) const
{
    SecurityStateInterface *lock = security();
    // A verified address skips the code step: from Gmail (5) the candidate is Password (7) instead
    // of GmailCode (6). If a password exists already, 7 becomes StepCount (8), which comes out as
    // -1, the end of the flow.
    int candidate = step == Gmail && lock && lock->isVerifiedEmail(m_gmail) ? Password : step + 1;
    if (candidate == Password && lock && lock->hasPassword())
        candidate = StepCount;
    return candidate >= StepCount ? -1 : candidate;
}

int OnboardingFlow::previousStep(int step) const
{
    // Mirrors the jump in nextStep(), so Back does not land on a code step with nothing left to
    // verify.
    if (step == Password && security() && security()->isVerifiedEmail(m_gmail))
        return Gmail;
    return std::max(0, step - 1);
}

bool OnboardingFlow::backEnabled() const
{
    // A user welcomed before entered at Gmail, so Back stops there; from the code step it still
    // works.
    return m_step > 0 && !m_finishing && !(m_welcomedBefore && m_step == Gmail);
}

bool OnboardingFlow::continueShown() const
{
    SpotifyAccountInterface *account = spotify();
    // With an account that is not connected, the button is hidden, and the ways on are linking,
    // which advances by itself, or continueWithoutSpotify(). Without an account object it is
    // shown.
    return !(m_step == Spotify && account && account->status() != SpotifyStatus::connected);
}

bool OnboardingFlow::continueEnabled() const
{
    // The code step is left through codeVerified(), not by a press.
    if (m_finishing || m_step == GmailCode || busy())
        return false;
    if (m_step == Gmail && gmailNeedsPassword())
        return !m_currentPassword.isEmpty();
    // Gmail keeps the button on with an unfit address, so that a press can bring out the problem
    // in next().
    return ready() || m_step == Gmail;
}

QString OnboardingFlow::continueLabel() const
{
    if (m_step == Welcome)
        return QStringLiteral("Get started");
    // Password is not the only last step: with a password already set, Gmail or the code step can
    // be the end.
    if (nextStep(m_step) < 0)
        return QStringLiteral("Start listening");
    return QStringLiteral("Continue");
}

QString OnboardingFlow::continueIcon() const
{
    if (m_step == Welcome)
        return QString();
    return nextStep(m_step) < 0 ? QStringLiteral("play") : QStringLiteral("forward");
}

QString OnboardingFlow::usernameLine() const
{
    // The dereference relies on usernameLineIsProblem() having found a problem for the same text.
    if (usernameLineIsProblem())
        return *usernameProblem(m_userName);
    const QString name = m_userName.trimmed();
    if (name.size() < 2)
        return QString();
    return greetingAt(name, clock().nowMs());
}

bool OnboardingFlow::usernameLineIsProblem() const
{
    return m_usernameTouched && usernameProblem(m_userName).has_value();
}

bool OnboardingFlow::gmailNeedsPassword() const
{
    // Without this, anyone at a remembered PC could point the password's reset address elsewhere.
    return security() && security()->hasPassword() && !m_gmailLocked && !m_currentPasswordConfirmed;
}

OnboardingFlow::GmailStatus OnboardingFlow::gmailStatus() const
{
    // A good address is praised while typing, but a problem is told only after the field was left
    // or Continue pressed.
    if (!gmailAddressProblem(m_gmail))
        return GmailStatus::Good;
    return m_showGmailProblem ? GmailStatus::Problem : GmailStatus::None;
}

QString OnboardingFlow::gmailStatusText() const
{
    switch (gmailStatus()) {
    case GmailStatus::Good:
        return QStringLiteral("Looks good");
    case GmailStatus::Problem:
        return gmailAddressProblem(m_gmail).value_or(QString());
    case GmailStatus::None:
        break;
    }
    return QString();
}

OnboardingFlow::MatchStatus OnboardingFlow::matchStatus() const
{
    // The order matters: a breached or unsaved password still equals its repeat, and would
    // otherwise read "They match".
    if (m_breachWarning)
        return MatchStatus::Breached;
    if (m_passwordFailed)
        return MatchStatus::Failed;
    if (m_passwordAgain.isEmpty())
        return MatchStatus::None;
    return m_passwordAgain == m_password ? MatchStatus::Match : MatchStatus::Mismatch;
}

QString OnboardingFlow::matchText() const
{
    switch (matchStatus()) {
    case MatchStatus::Breached:
        return *m_breachWarning;
    case MatchStatus::Failed:
        return passwordFailedText();
    case MatchStatus::Match:
        return QStringLiteral("They match");
    case MatchStatus::Mismatch:
        return QStringLiteral("They don’t match yet");
    case MatchStatus::None:
        break;
    }
    return QString();
}

QStringList OnboardingFlow::heardFromAnswers()
{
    // "Other" is compared as a literal in start(), stepReady() and closingFinished(), so it has to
    // be changed in all of them together. An answer removed from this list would load as typed
    // text.
    return {QStringLiteral("Google search"), QStringLiteral("A friend"), QStringLiteral("YouTube"),
            QStringLiteral("Instagram"), QStringLiteral("Reddit"), QStringLiteral("Other")};
}

QStringList OnboardingFlow::ageRangeAnswers()
{
    return {QStringLiteral("13–17"), QStringLiteral("18–24"), QStringLiteral("25–34"), QStringLiteral("35–44"),
            QStringLiteral("45+"), QStringLiteral("Prefer not to say")};
}

QString OnboardingFlow::greetingAt(const QString &name, qint64 nowMs)
{
    return Greeting::withName(name, QDateTime::fromMSecsSinceEpoch(nowMs).time().hour());
}

QString OnboardingFlow::passwordFailedText()
{
    return QStringLiteral("Couldn’t save the password. Try again.");
}

QString OnboardingFlow::wrongCurrentPasswordText()
{
    return QStringLiteral("That’s not your password.");
}

// --- the actions -------------------------------------------------------------------------------

void OnboardingFlow::showStep(int step)
{
    cancelAutoAdvance();
    // Out-of-range steps are pulled in: -1 shows Welcome (0) and 9 shows Password (7).
    const int target = std::clamp(step, 0, StepCount - 1);
    // A sign-in still open in the browser ends once the user has gone past it.
    SpotifyAccountInterface *account = spotify();
    if (m_step == Spotify && target != Spotify && account && account->status() == SpotifyStatus::waiting)
        account->cancelSignIn();
    // Compared before m_step is overwritten. Showing the same step again counts as not forward.
    m_forward = m_step < target;
    m_step = target;
    Q_EMIT stepChanged();
    Q_EMIT changed();
}

void OnboardingFlow::next()
{
    if (!m_started)
        return;
    // This press only confirms the existing password and does not advance; once it is confirmed,
    // the user can press again with an address.
    if (m_step == Gmail && gmailNeedsPassword()) {
        if (!m_currentPassword.isEmpty() && !m_checkingCurrentPassword && !m_finishing)
            UiTaskGuard::start(confirmCurrentPassword(m_currentPassword), QStringLiteral("Checking the password"));
        return;
    }
    if (m_step == Gmail && !ready()) {
        // Only makes the problem visible; the check below still ends the call.
        m_showGmailProblem = true;
        Q_EMIT changed();
    }
    if (!ready() || m_finishing || busy())
        return;
    const int target = nextStep(m_step);
    if (target >= 0) {
        showStep(target);
        return;
    }
    if (m_step == Password)
        UiTaskGuard::start(finishWithPassword(m_password), QStringLiteral("Setting the password"));
    else
        beginClosing();
}

// The password is taken by value because the coroutine outlives the caller's string across the
// wait.
QCoro::Task<void> OnboardingFlow::confirmCurrentPassword(QString password)
{
    QPointer<OnboardingFlow> self(this);
    QPointer<SecurityStateInterface> lock(security());
    m_checkingCurrentPassword = true;
    Q_EMIT changed();
    bool right = false;
    bool failed = false;
    try {
        right = co_await lock->checkPassword(password);
    } catch (const std::exception &) {
        failed = true;
    }
    // Nothing of the flow may be touched after the wait until this has shown that it still exists.
    if (!self)
        co_return;
    m_checkingCurrentPassword = false;
    if (right) {
        m_currentPasswordConfirmed = true;
        m_gmailPasswordError.clear();
    } else {
        // An exception means the check could not be made, which is told apart from a password that
        // was checked and found wrong.
        m_gmailPasswordError = failed ? QStringLiteral("Couldn’t check the password. Try again.") : wrongCurrentPasswordText();
    }
    Q_EMIT changed();
}

QCoro::Task<void> OnboardingFlow::finishWithPassword(QString password)
{
    QPointer<OnboardingFlow> self(this);
    QPointer<SecurityStateInterface> lock(security());
    const quint64 generation = m_passwordGeneration;
    // Set before the first wait, so a second press of Continue finds busy() and starts no second
    // check.
    m_checkingBreach = true;
    m_breachWarning.reset();
    m_passwordFailed = false;
    Q_EMIT changed();

    const std::optional<QString> warning = co_await lock->breachedPasswordMessage(password);
    if (!self || !lock)
        co_return;
    // The password was changed while it was checked: that answer is about a password no one
    // wants any more.
    if (generation != m_passwordGeneration)
        co_return;
    if (warning) {
        m_checkingBreach = false;
        m_breachWarning = warning;
        Q_EMIT changed();
        co_return;
    }

    // The new password alone would end the gate of a user welcomed before, and take the flow away
    // before its finish has written the answers.
    holdGate(true);
    bool set = false;
    try {
        set = co_await lock->setPassword(password, PasswordChange::created);
    } catch (const std::exception &) {
        set = false;
    }
    if (!self)
        co_return;
    // A refusal and an exception end alike. The gate is let go and the flags are reset, so the
    // user can try again with the same entries.
    if (!set) {
        holdGate(false);
        m_checkingBreach = false;
        m_passwordFailed = true;
        Q_EMIT changed();
        co_return;
    }
    // The gate stays held from here until closingFinished(), or the destructor if the flow is
    // taken away first.
    beginClosing();
}

void OnboardingFlow::beginClosing()
{
    if (m_finishing)
        return;
    cancelAutoAdvance();
    // Set before the signals, so whoever reacts to them already finds Back and Continue off.
    m_finishing = true;
    Q_EMIT changed();
    Q_EMIT closingStarted();
}

void OnboardingFlow::closingFinished()
{
    if (!m_finishing || !m_store || m_completed)
        return;
    // Written once: a second end of the motion finds nothing to do.
    m_completed = true;
    // The store lets go of the gate once the answers are written.
    m_holdsGate = false;
    // The typed words replace "Other", which itself is not passed on.
    const std::optional<QString> heard = m_heardFrom == QStringLiteral("Other")
        ? std::optional<QString>(m_otherText.trimmed())
        : m_heardFrom;
    m_store->completeOnboarding(m_userName, m_gmail, m_gmailLocked, m_ageRange, heard);
}

void OnboardingFlow::holdGate(bool hold)
{
    // m_holdsGate records this flow's own hold, so a flow that never took the gate does not
    // release it in its destructor.
    if (m_holdsGate == hold || !m_store)
        return;
    m_holdsGate = hold;
    m_store->gates().setOnboardingHeld(hold);
}

void OnboardingFlow::back()
{
    if (backEnabled())
        showStep(previousStep(m_step));
}

void OnboardingFlow::continueWithoutSpotify()
{
    if (m_step != Spotify || m_finishing)
        return;
    // Ended here whatever its status, where showStep() ends only one that is waiting.
    if (SpotifyAccountInterface *account = spotify())
        account->cancelSignIn();
    showStep(HeardFrom);
}

void OnboardingFlow::connectSpotify()
{
    // The outcome is not read from the task: it arrives through the account's changed signal in
    // spotifyChanged().
    if (SpotifyAccountInterface *account = spotify())
        UiTaskGuard::start(account->connect(), QStringLiteral("Linking Spotify"));
}

void OnboardingFlow::openSignInPageAgain()
{
    SpotifyAccountInterface *account = spotify();
    if (!account || account->authorizeAddress().isEmpty())
        return;
    try {
        openInBrowser(account->authorizeAddress());
    } catch (const std::exception &) {
        // Nothing is reported: the page can be opened again, or the sign-in cancelled.
    }
}

void OnboardingFlow::cancelSpotifySignIn()
{
    if (SpotifyAccountInterface *account = spotify())
        account->cancelSignIn();
}

void OnboardingFlow::gmailFocusLost()
{
    // Passing through an empty field raises no complaint. Once set, the flag stays, and the status
    // then follows each edit.
    if (m_gmail.isEmpty() || m_showGmailProblem)
        return;
    m_showGmailProblem = true;
    Q_EMIT changed();
}

void OnboardingFlow::codeVerified()
{
    // A report that comes after the step was left is ignored. next() still asks the lock whether
    // the address is verified.
    if (m_step == GmailCode)
        next();
}
