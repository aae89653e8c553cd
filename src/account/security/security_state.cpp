/*
 * Keeps the state of the app lock in memory and in step with one JSON file. load() runs from the
 * constructor and leaves the state open, locked or in recovery. Passwords are checked and set in
 * coroutines that wait for a key derivation, so fields can change between the start and the end of
 * one call. A mailed code goes from m_pendingCode to the m_lastCodeVerified fields, where
 * acceptSignInCode() and resetPassword() look for it, and lock() empties both places. Stored
 * changes are typically logged, saved and then announced with changed(). save() writes nothing
 * during recovery, so endRecovery() has to run before the save that stores a new password.
 */
#include "account/security/security_state.h"

#include "account/email/email_code.h"
#include "account/email/email_code_error.h"
#include "account/security/key_derivation.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "core/time/clock.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <variant>

namespace {

// Nothing to count past: the lockout rules only look at the first ten.
constexpr qint64 MaxFailedCount = 1'000'000'000;

const QString RememberedDetail = QStringLiteral("remembered for 30 days");

QString normalisedAddress(const QString &address)
{
    return address.trimmed().toLower();
}

// Starts an alert and forgets it: alerts never hold up or fail what sent them. The sender is a
// copy, so the alert does not depend on the state that started it.
void startAlert(EmailSender sender, QString message, QString title, QString recipient, std::shared_ptr<int> inFlight)
{
    // Counted before the coroutine starts, so alertsInFlight() already includes this alert when
    // sendAlert() returns.
    ++*inFlight;
    // Everything the lambda needs comes in as a parameter, because parameters live in the
    // coroutine's frame. Captures would live in the lambda object, a temporary that is gone at the
    // end of this statement while the mail may still be under way.
    [](EmailSender alertSender, QString alertMessage, QString alertTitle, QString alertRecipient,
       std::shared_ptr<int> alertsInFlight) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> sending =
                alertSender.sendAlertEmail(std::move(alertMessage), std::move(alertTitle), std::move(alertRecipient));
            co_await std::move(sending);
        } catch (...) {
        }
        // Reached after a sent mail and after a failed one, since the handler above swallows every
        // exception.
        --*alertsInFlight;
    }(std::move(sender), std::move(message), std::move(title), std::move(recipient), std::move(inFlight));
}

// A text field that must be a string or null: none, the text, or `false` for another type.
using TextField = std::variant<std::monostate, QString, bool>;

// A missing key and a null give the same result, none. The `false` only marks a wrong type:
// callers ask which alternative is held and never look at its value.
TextField textField(const boost::json::object &file, std::string_view key)
{
    const boost::json::value *value = file.if_contains(key);
    if (!value || value->is_null())
        return std::monostate();
    if (!value->is_string())
        return false;
    return JsonFields::toQString(value->get_string());
}

// The lenient reader: a wrong type or an empty text counts as none and does not make the file
// untrusted, unlike the hash and the salt.
std::optional<QString> optionalText(const boost::json::object &file, std::string_view key)
{
    const TextField field = textField(file, key);
    if (const auto *text = std::get_if<QString>(&field); text && !text->isEmpty())
        return *text;
    return std::nullopt;
}

// Anything but a number reads as none, so a malformed instant means no wait, or no remembered PC.
std::optional<qint64> optionalInstant(const boost::json::object &file, std::string_view key)
{
    const boost::json::value *value = file.if_contains(key);
    if (!value || !value->is_number())
        return std::nullopt;
    return JsonFields::integer(value);
}

// Standard Base64 with padding, exactly as this app writes it; none for anything else.
std::optional<QByteArray> strictBase64(const QString &text)
{
    const QByteArray ascii = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the result again catches spellings that a decoder may let through. "QQ" without its
    // padding is refused, because the byte it stands for encodes as "QQ==".
    if (!decoded || decoded.decoded.toBase64() != ascii)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Writes an explicit null for none, which textField() reads back as none.
boost::json::value textOrNull(const std::optional<QString> &text)
{
    return text ? boost::json::value(JsonFields::string(*text)) : boost::json::value(nullptr);
}

boost::json::value instantOrNull(const std::optional<qint64> &instant)
{
    return instant ? boost::json::value(*instant) : boost::json::value(nullptr);
}

} // namespace

// load() comes last, when every member has its starting value, and decides whether the app starts
// locked. Nothing is emitted from here, so whoever creates the state reads it afterwards.
SecurityState::SecurityState(const AppDataFolder &folder, Clock &clock, QObject *parent)
    : SecurityStateInterface(parent)
    , m_dataFolder(folder)
    , m_clock(clock)
    , m_emailSender(EmailSettings::fromEnvironment(), clock)
    , m_breachCheck(clock)
    , m_iterations(KeyDerivation::DefaultIterations)
{
    load();
}

SecurityState::~SecurityState() = default;

// Each return inside the switch after enterRecovery() leaves the state locked and skips the rest.
// Only a missing file or one whose fields were taken reaches the part below the switch, where the
// guard is completed and the lock decided.
void SecurityState::load()
{
    std::optional<ProtectedFile> file;
    try {
        file = m_dataFolder.protectedFile(FileName);
    } catch (const std::invalid_argument &) {
        return; // no folder: nothing stored, nothing to guard
    }
    const ProtectedFile::Content content = file->read();
    switch (content.state) {
    case ProtectedFile::State::Missing:
        break;
    case ProtectedFile::State::Withheld:
        // Only a keyring that did not answer can open it; it stays as it is for the next start.
        enterRecovery({});
        return;
    case ProtectedFile::State::Unreadable:
        enterRecovery({});
        // Set here and not in enterRecovery(), because a withheld file needs recovery too but must
        // not be moved aside by endRecovery().
        m_damagedFileInPlace = true;
        return;
    case ProtectedFile::State::Opened:
    case ProtectedFile::State::Plain: {
        // With an error code the parser reports malformed text instead of throwing, so damaged
        // text ends in recovery and not in an exception out of the constructor.
        boost::system::error_code error;
        const boost::json::value value =
            boost::json::parse(std::string_view(content.bytes.constData(), size_t(content.bytes.size())), error);
        if (error || !value.is_object()) {
            enterRecovery({});
            m_damagedFileInPlace = true;
            return;
        }
        // A false leaves no field taken, but the object itself is readable, so it is handed on for
        // the address and the log.
        if (!takeFields(value.get_object())) {
            enterRecovery(value.get_object());
            m_damagedFileInPlace = true;
            return;
        }
        break;
    }
    }

    bool saveNow = content.state == ProtectedFile::State::Plain; // stored protected from now on
    // A password stored without a guard gets one now. It is saved at once, because a guard kept
    // only in memory would be replaced by a different one at the next start.
    if (hasPassword() && !m_guard) {
        try {
            m_guard = makeGuard();
            saveNow = true;
        } catch (const KeyDerivationError &) {
            // Without a guard the stored sign-ins are dropped at start, which is the safe side.
        }
    }
    if (saveNow)
        save();
    // Runs after the fields are in place. A password locks the app unless the remembered period
    // still runs; without a password the app starts open.
    m_locked = hasPassword() && !isPcRemembered();
}

// Checks everything that can fail before it assigns the first member, so a false return leaves the
// state as it was. Keep new checks above the assignments.
bool SecurityState::takeFields(const boost::json::object &file)
{
    const TextField hash = textField(file, "hash");
    const TextField salt = textField(file, "salt");
    // Only a wrong type fails here. Two nulls or two missing keys pass and mean that no password
    // is set.
    if (std::holds_alternative<bool>(hash) || std::holds_alternative<bool>(salt))
        return false;
    const auto *hashText = std::get_if<QString>(&hash);
    const auto *saltText = std::get_if<QString>(&salt);
    if (bool(hashText) != bool(saltText))
        return false; // half a password is no password we could ever check
    if (hashText) {
        const std::optional<QByteArray> hashBytes = strictBase64(*hashText);
        const std::optional<QByteArray> saltBytes = strictBase64(*saltText);
        if (!hashBytes || hashBytes->size() != KeyDerivation::KeyLength || !saltBytes || saltBytes->isEmpty())
            return false;
    }

    // A missing or null count means the default; any other value that is not a number fails. The
    // bounds below apply even when the file holds no password.
    qint64 iterations = KeyDerivation::DefaultIterations;
    if (const boost::json::value *value = file.if_contains("iterations"); value && !value->is_null()) {
        if (!value->is_number())
            return false;
        iterations = JsonFields::integer(value);
    }
    if (iterations < KeyDerivation::MinIterations || iterations > KeyDerivation::MaxIterations)
        return false;

    if (hashText) {
        m_passwordHash = *hashText;
        m_passwordSalt = *saltText;
    }
    m_iterations = iterations;
    m_verifiedEmail = optionalText(file, "verified");
    // A negative count would put off the first wait: starting from -3, eight wrong passwords would
    // be needed to reach 5. It is therefore raised to 0.
    m_failedCount = std::clamp(JsonFields::integer(file.if_contains("failed"), 0), qint64(0), MaxFailedCount);
    m_waitUntilMs = optionalInstant(file, "wait_until");
    m_rememberUntilMs = optionalInstant(file, "remember_until");
    m_twoStep = JsonFields::isTrue(file.if_contains("two_step"));
    m_guard = optionalText(file, "guard");
    takeActivity(file.if_contains("activity"));
    return true;
}

// Skips entries it cannot read instead of failing, since a damaged log is no reason to distrust
// the password. The list is stored newest first, so stopping at MaxActivity drops the oldest ones.
void SecurityState::takeActivity(const boost::json::value *entries)
{
    m_activity.clear();
    if (!entries || !entries->is_array())
        return;
    for (const boost::json::value &entry : entries->get_array()) {
        if (m_activity.size() == MaxActivity)
            break;
        if (!entry.is_object())
            continue;
        const std::optional<SecurityEvent> kind = securityEventNamed(JsonFields::text(JsonFields::find(entry, "k")));
        const boost::json::value *time = JsonFields::find(entry, "t");
        if (!kind || !time || !time->is_number())
            continue;
        m_activity.append({*kind, JsonFields::integer(time), JsonFields::text(JsonFields::find(entry, "d"))});
    }
}

// Leaves the verified Gmail, the log and m_locked alone, and does not save. Both callers settle
// those themselves.
void SecurityState::clearPassword()
{
    m_passwordHash.reset();
    m_passwordSalt.reset();
    m_iterations = KeyDerivation::DefaultIterations;
    m_failedCount = 0;
    m_waitUntilMs.reset();
    m_rememberUntilMs.reset();
    m_twoStep = false;
    m_guard.reset();
}

// An empty object stands for a file of which nothing could be read: it leaves no address, so
// recoveryWay() then offers only forgetting this PC. Callers set m_damagedFileInPlace afterwards
// if the file may be moved.
void SecurityState::enterRecovery(const boost::json::object &readable)
{
    clearPassword();
    // What can still be read helps the way back: the address a reset code goes to, and the log.
    m_verifiedEmail = optionalText(readable, "verified");
    takeActivity(readable.if_contains("activity"));
    m_needsRecovery = true;
    lock();
}

// Neither saves nor emits; the callers do that where it is wanted.
void SecurityState::lock()
{
    m_locked = true;
    // Codes proved while the app was open say nothing about whoever sits at the locked app: only
    // a code sent and verified on the lock screen may open it or reset the password.
    m_pendingCode.reset();
    // m_lastCodeSent is kept on purpose of the resend wait: with this flag false again,
    // resendWaitMs() goes on holding back another code to the same address.
    m_codeVerified = false;
    m_lastCodeVerifiedAtMs.reset();
    m_lastCodeVerifiedAddress.reset();
}

SecurityState::RecoveryWay SecurityState::recoveryWay() const
{
    if (!m_needsRecovery)
        return RecoveryWay::none;
    return m_verifiedEmail ? RecoveryWay::emailCodeOrForget : RecoveryWay::forgetOnly;
}

QString SecurityStateInterface::forgetThisPcWarning()
{
    return QStringLiteral("Forget this PC deletes everything Tallowen keeps on this computer: the app lock and its "
                          "activity, your likes, hidden songs, pins and folders, your listening history and followed "
                          "artists, your settings, and the Spotify and Tallowen account sign-ins. It can\u2019t be "
                          "undone. Your Spotify playlists and what Tallowen synced to your account stay as they are.");
}

bool SecurityState::forgetThisPc()
{
    if (!m_needsRecovery)
        return false;
    // The files go first, so a failed deletion returns before anything in memory has changed and
    // the app stays locked in recovery.
    if (!m_dataFolder.forgetProtectedData())
        return false;
    // The lock's own file goes too, also when it was not even a sealed one.
    QFile::remove(m_dataFolder.file(FileName));
    clearPassword();
    m_verifiedEmail.reset();
    m_activity.clear();
    m_twoStepPendingSinceMs.reset();
    m_twoStepRemember = false;
    m_lastCodeSent.reset();
    lock(); // forgets the codes; this PC then opens without a password
    // These flags follow lock(), which has just set m_locked again. Nothing is saved here; without
    // a file the next start finds no password and opens as well.
    m_needsRecovery = false;
    m_damagedFileInPlace = false;
    m_locked = false;
    Q_EMIT changed();
    return true;
}

// Has to run before the first save of a new password: save() is blocked until the flag is cleared,
// and the damaged file has to be out of the way before a new one is written under its name.
void SecurityState::endRecovery()
{
    if (!m_needsRecovery)
        return;
    if (m_damagedFileInPlace) {
        try {
            m_dataFolder.protectedFile(FileName).moveAside();
        } catch (const std::invalid_argument &) {
        }
    }
    m_needsRecovery = false;
    m_damagedFileInPlace = false;
}

// Uses the keys that takeFields() and takeActivity() read, so a field added here needs its reader
// there. m_locked is not written, because load() works it out from the password and the remembered
// period.
boost::json::object SecurityState::toJson() const
{
    boost::json::array activity;
    activity.reserve(size_t(m_activity.size()));
    for (const ActivityEntry &entry : m_activity) {
        boost::json::object item;
        item["k"] = JsonFields::string(valueName(entry.kind));
        item["t"] = entry.timeMs;
        if (!entry.detail.isEmpty())
            item["d"] = JsonFields::string(entry.detail);
        activity.push_back(std::move(item));
    }
    boost::json::object file;
    file["hash"] = textOrNull(m_passwordHash);
    file["salt"] = textOrNull(m_passwordSalt);
    file["iterations"] = m_iterations;
    file["verified"] = textOrNull(m_verifiedEmail);
    file["failed"] = m_failedCount;
    file["wait_until"] = instantOrNull(m_waitUntilMs);
    file["remember_until"] = instantOrNull(m_rememberUntilMs);
    file["two_step"] = m_twoStep;
    file["guard"] = textOrNull(m_guard);
    file["activity"] = std::move(activity);
    return file;
}

void SecurityState::save()
{
    // During recovery the password fields are empty. Writing them would store a null hash and
    // salt, which the next start would take for an app without a password and open.
    if (m_needsRecovery)
        return;
    writeJsonFile(m_dataFolder, FileName, toJson());
}

void SecurityState::logEvent(SecurityEvent kind, const QString &detail)
{
    m_activity.prepend({kind, m_clock.nowMs(), detail});
    while (m_activity.size() > MaxActivity)
        m_activity.removeLast();
}

// The end is exclusive: at the exact millisecond stored, the PC is no longer remembered.
bool SecurityState::isPcRemembered() const
{
    return m_rememberUntilMs && *m_rememberUntilMs > m_clock.nowMs();
}

bool SecurityState::isVerifiedEmail(const QString &address) const
{
    return m_verifiedEmail && *m_verifiedEmail == address.trimmed().toLower();
}

// The answer concerns the password stored when the check began, even if another one is set
// meanwhile, so callers look at the state again after waiting. The plain Base64 decoding is enough
// here, as the two texts were either checked by takeFields() or written by applyPassword().
QCoro::Task<bool> SecurityState::checkPassword(QString password) const
{
    if (!hasPassword())
        co_return false;
    // Taken before the wait: the fields may change while the worker runs.
    const QByteArray salt = QByteArray::fromBase64(m_passwordSalt->toLatin1());
    const QByteArray expected = QByteArray::fromBase64(m_passwordHash->toLatin1());
    QCoro::Task<QByteArray> deriving = KeyDerivation::deriveInBackground(std::move(password), salt, m_iterations);
    const QByteArray key = co_await std::move(deriving);
    co_return KeyDerivation::constantTimeEquals(key, expected);
}

QString SecurityState::makeGuard()
{
    // 18 bytes are six groups of three, and each group becomes four characters: 24 in all, with no
    // padding to strip.
    const QByteArray bytes = KeyDerivation::randomBytes(18);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// --- The lock ---

QCoro::Task<bool> SecurityState::setPassword(QString password, PasswordChange kind)
{
    // A locked app, also one whose security.json could not be read, gets a new password only
    // through an e-mail code to the verified Gmail (resetPassword); without one, "Forget this PC"
    // is the only way back in, and it takes the protected data with it.
    if (m_locked)
        co_return false;
    QCoro::Task<void> applying = applyPassword(std::move(password), kind);
    co_await std::move(applying);
    co_return true;
}

// Everything that can throw, from the salt to the guard, comes before the first changed field, so
// a failure leaves the old password in force. From endRecovery() on there is no further wait, and
// the new values are set and saved in one go.
QCoro::Task<void> SecurityState::applyPassword(QString password, PasswordChange kind)
{
    const QByteArray salt = KeyDerivation::randomBytes(KeyDerivation::SaltLength);
    QCoro::Task<QByteArray> deriving =
        KeyDerivation::deriveInBackground(std::move(password), salt, KeyDerivation::DefaultIterations);
    const QByteArray key = co_await std::move(deriving);
    const QString guard = m_guard ? *m_guard : makeGuard(); // may throw: nothing has changed yet

    endRecovery();
    m_passwordSalt = QString::fromLatin1(salt.toBase64());
    // The key above was derived with the default count, so a password stored under another count
    // moves to the default here. A hash kept with the old count would never match again.
    m_iterations = KeyDerivation::DefaultIterations;
    m_guard = guard;
    m_passwordHash = QString::fromLatin1(key.toBase64());
    m_failedCount = 0;
    m_waitUntilMs.reset();
    m_twoStepPendingSinceMs.reset();
    m_locked = false;
    // A reset and a change also mail an alert; a first password is only logged.
    switch (kind) {
    case PasswordChange::reset:
        logEvent(SecurityEvent::passwordReset);
        sendAlert(QStringLiteral("Your Tallowen password was reset"),
                  QStringLiteral("Someone used a code sent to this Gmail to set a new Tallowen password."));
        break;
    case PasswordChange::changed:
        logEvent(SecurityEvent::passwordChanged);
        sendAlert(QStringLiteral("Your Tallowen password was changed"),
                  QStringLiteral("The password for Tallowen on this computer was just changed."));
        break;
    case PasswordChange::created:
        logEvent(SecurityEvent::passwordSet);
        break;
    }
    save();
    Q_EMIT changed();
}

QCoro::Task<bool> SecurityState::changePassword(QString current, QString next)
{
    if (m_locked)
        co_return false;
    QCoro::Task<bool> checking = checkPassword(std::move(current));
    // A wrong password here is not counted: m_failedCount and the lockout wait belong to unlock().
    if (!co_await std::move(checking))
        co_return false;
    if (m_locked)
        co_return false; // locked while the check ran
    QCoro::Task<void> applying = applyPassword(std::move(next), PasswordChange::changed);
    co_await std::move(applying);
    co_return true;
}

QCoro::Task<UnlockResult> SecurityState::unlock(QString password, bool remember)
{
    // Held until the coroutine ends, so the checks below see the count and the wait that the
    // previous try left behind.
    const SerialTurns::Turn turn = co_await m_unlockTurns.next();

    // Must come before the test for a missing password: recovery has none either, and that branch
    // would open the app.
    if (m_needsRecovery)
        co_return UnlockResult::wrong; // no password that could match; only a new one opens it
    if (!hasPassword()) {
        m_locked = false;
        Q_EMIT changed();
        co_return UnlockResult::ok;
    }
    // A try during a wait ends here: the password is not compared and the count does not rise.
    if (remainingWaitMs())
        co_return UnlockResult::wait;

    QCoro::Task<bool> checking = checkPassword(std::move(password));
    const bool correct = co_await std::move(checking);
    if (!hasPassword())
        co_return UnlockResult::wrong; // the password went while the check ran

    if (!correct) {
        m_failedCount = std::min(m_failedCount + 1, MaxFailedCount);
        logEvent(SecurityEvent::wrongPassword);
        // The 5th wrong password sets 30 s, the 8th 5 minutes, the 10th 15 minutes, and each one
        // after that 15 minutes again. For the 6th no step matches, so the old end, already past,
        // stays and the result is `wrong`.
        for (const LockoutStep &step : LockoutSteps) {
            if (m_failedCount == step.failedCount || (step.failedCount == 10 && m_failedCount > 10))
                m_waitUntilMs = m_clock.nowMs() + step.waitMs;
        }
        // Tests for exactly 5, so a run of wrong passwords sends one alert, however long it gets.
        // The count starts again after a correct password or a new one.
        if (m_failedCount == 5) {
            logEvent(SecurityEvent::lockedOut);
            sendAlert(QStringLiteral("Someone tried to open your Tallowen"),
                      QStringLiteral("The wrong password was typed 5 times in a row on the lock screen, so "
                                     "Tallowen is making them wait."));
        }
        // Stores the count and the wait, so restarting the app does not clear them.
        save();
        Q_EMIT changed();
        co_return remainingWaitMs() ? UnlockResult::wait : UnlockResult::wrong;
    }

    m_failedCount = 0;
    m_waitUntilMs.reset();
    // The app stays locked here: the password is only the first step, and `remember` is kept until
    // acceptSignInCode() finishes the second. The code is not sent from here. Without a verified
    // Gmail the password alone opens the app.
    if (m_twoStep && m_verifiedEmail) {
        m_twoStepPendingSinceMs = m_clock.nowMs();
        m_twoStepRemember = remember;
        save();
        Q_EMIT changed();
        co_return UnlockResult::needsCode;
    }
    unlockWith(remember, SecurityEvent::unlocked);
    co_return UnlockResult::ok;
}

// The shared last step of a sign-in by password and one by code. Without `remember` it also ends a
// period remembered earlier.
void SecurityState::unlockWith(bool remember, SecurityEvent kind)
{
    if (remember)
        m_rememberUntilMs = m_clock.nowMs() + RememberPeriodMs;
    else
        m_rememberUntilMs.reset();
    m_locked = false;
    logEvent(kind, remember ? RememberedDetail : QString());
    save();
    Q_EMIT changed();
}

std::optional<qint64> SecurityState::remainingWaitMs() const
{
    const qint64 now = m_clock.nowMs();
    // A clock set back (by hand, or a machine that boots with a wrong clock) must not stretch a
    // wait beyond the longest step: the end moves to at most 15 minutes from now, and stays
    // there, so the wait runs down from then on.
    constexpr qint64 LongestWaitMs = LockoutSteps[std::size(LockoutSteps) - 1].waitMs;
    // If the clock goes back one hour during a 30 s wait, the end lies 1 h 30 s ahead and is
    // pulled in to 15 minutes. The limit is read from the last entry of LockoutSteps, which
    // therefore has to be the longest.
    if (m_waitUntilMs && *m_waitUntilMs > now + LongestWaitMs)
        m_waitUntilMs = now + LongestWaitMs;
    // At the exact end this gives 0, which is still a value, so unlock() goes on answering `wait`
    // for that millisecond.
    if (m_waitUntilMs && *m_waitUntilMs >= now)
        return *m_waitUntilMs - now;
    return std::nullopt;
}

// Finds the first step above the count: 5 tries at count 0, 2 at count 6 (the next step is 8), 1
// at count 9.
qint64 SecurityState::triesBeforeWait() const
{
    for (const LockoutStep &step : LockoutSteps) {
        if (step.failedCount > m_failedCount)
            return step.failedCount - m_failedCount;
    }
    // From the 10th wrong password on, each further one starts a wait.
    return 1;
}

// The address must still be the verified one, so a code proved for another Gmail does not count.
// Both time limits are inclusive: a code verified exactly at `sinceMs`, or exactly 10 minutes ago,
// is accepted.
bool SecurityState::hasFreshCodeForVerifiedEmail(std::optional<qint64> sinceMs) const
{
    if (!m_lastCodeVerifiedAtMs || !m_verifiedEmail || m_lastCodeVerifiedAddress != m_verifiedEmail)
        return false;
    if (sinceMs && *m_lastCodeVerifiedAtMs < *sinceMs)
        return false;
    return m_clock.nowMs() - *m_lastCodeVerifiedAtMs <= CodeWindowMs;
}

// Two limits apply: the password step may be at most 10 minutes old, and the code must have been
// verified at or after it. With the password at 12:00 and the code verified at 12:04, a call at
// 12:11 is refused because the password step has run out.
bool SecurityState::acceptSignInCode()
{
    if (!m_twoStepPendingSinceMs || !m_locked)
        return false;
    if (m_clock.nowMs() - *m_twoStepPendingSinceMs > CodeWindowMs)
        return false;
    if (!hasFreshCodeForVerifiedEmail(m_twoStepPendingSinceMs))
        return false;
    m_twoStepPendingSinceMs.reset();
    unlockWith(m_twoStepRemember, SecurityEvent::signInCode);
    return true;
}

// The app stays locked and the password has to be typed again. Nothing is saved, as the pending
// step lives only in memory.
void SecurityState::cancelTwoStep()
{
    m_twoStepPendingSinceMs.reset();
    Q_EMIT changed();
}

void SecurityState::lockNow()
{
    if (!hasPassword())
        return;
    // Cleared before the save: with a period still running in the file, the next start would open
    // without the password.
    m_rememberUntilMs.reset();
    lock();
    save();
    Q_EMIT changed();
}

// The app stays open for now; with a password set, the next start is locked.
void SecurityState::forgetPc()
{
    m_rememberUntilMs.reset();
    logEvent(SecurityEvent::forgotPc);
    save();
    Q_EMIT changed();
}

bool SecurityState::turnOnTwoStep()
{
    if (!m_verifiedEmail || !hasPassword())
        return false;
    m_twoStep = true;
    logEvent(SecurityEvent::twoStepOn);
    save();
    Q_EMIT changed();
    return true;
}

QCoro::Task<bool> SecurityState::turnOffTwoStep(QString password)
{
    if (m_locked)
        co_return false;
    QCoro::Task<bool> checking = checkPassword(std::move(password));
    // The lock is tested again because the app may have been locked while the key was derived.
    if (!co_await std::move(checking) || m_locked)
        co_return false;
    m_twoStep = false;
    logEvent(SecurityEvent::twoStepOff);
    save();
    Q_EMIT changed();
    co_return true;
}

void SecurityState::signOutEverywhere()
{
    m_rememberUntilMs.reset();
    m_twoStepPendingSinceMs.reset();
    logEvent(SecurityEvent::signedOutEverywhere);
    // Without a password the lock is left as it is; the remembered period and the pending sign-in
    // are still dropped.
    if (hasPassword())
        lock();
    save();
    Q_EMIT changed();
}

// --- E-mail codes and alerts ---

QCoro::Task<void> SecurityState::sendEmailCode(QString address, QString userName)
{
    const QString normalised = normalisedAddress(address);
    if (m_locked && m_verifiedEmail != normalised)
        throw EmailCodeError(QStringLiteral("Codes go only to your verified Gmail."));
    // The wait holds only for the address mailed last; another address may get a code at once. The
    // seconds are rounded up past the remainder, so 59,500 ms shows as 60 and 400 ms as 1, never
    // 0.
    if (const std::optional<qint64> left = resendWaitMs(); left && m_lastCodeSent && m_lastCodeSent->first == normalised)
        throw EmailCodeError(QStringLiteral("Wait %1 s to send another code.").arg(*left / 1000 + 1));

    QString code = EmailCode::make();
    const QByteArray salt = KeyDerivation::randomBytes(EmailCode::SaltLength);
    // Made before the code is moved into the mail. From then on this object holds only the digest
    // and the salt.
    const QString digest = EmailCode::digest(salt, code);
    QCoro::Task<void> sending = m_emailSender.sendCodeEmail(std::move(code), std::move(userName), normalised);
    co_await std::move(sending);

    // Reached only when sending did not throw. After a failure an earlier pending code and its
    // resend wait stay as they were.
    const qint64 now = m_clock.nowMs();
    m_pendingCode = PendingEmailCode{normalised, digest, salt, now, 0};
    m_lastCodeSent = std::make_pair(normalised, now);
    m_codeVerified = false;
    Q_EMIT changed();
}

QCoro::Task<void> SecurityState::sendCodeToVerifiedEmail(QString userName)
{
    if (!m_verifiedEmail)
        throw EmailCodeError(QStringLiteral("There is no verified Gmail to send a code to."));
    QCoro::Task<void> sending = sendEmailCode(*m_verifiedEmail, std::move(userName));
    co_await std::move(sending);
}

// Checks address, lock, age and tries before it compares anything, so a refusal for one of those
// does not use up a try. Only a match returns; every other outcome throws.
bool SecurityState::verifyEmailCode(const QString &address, const QString &code)
{
    const QString normalised = normalisedAddress(address);
    if (!m_pendingCode || m_pendingCode->address != normalised)
        throw EmailCodeError(QStringLiteral("Send a code first."));
    if (m_locked && m_verifiedEmail != normalised) {
        // Sent before the lock; on the lock screen only the verified Gmail proves anything.
        m_pendingCode.reset();
        throw EmailCodeError(QStringLiteral("Codes go only to your verified Gmail."));
    }
    const qint64 now = m_clock.nowMs();
    if (now - m_pendingCode->createdAtMs > CodeLifeMs) {
        m_pendingCode.reset();
        throw EmailCodeError(QStringLiteral("That code has run out. Send a new one."));
    }
    if (m_pendingCode->tries >= CodeTries) {
        m_pendingCode.reset();
        throw EmailCodeError(QStringLiteral("Too many tries. Send a new code."));
    }
    // Counted before the comparison, so a wrong code has already used its try when the exception
    // leaves.
    ++m_pendingCode->tries;
    const QString digest = EmailCode::digest(m_pendingCode->salt, code.trimmed());
    if (!KeyDerivation::constantTimeEquals(digest.toLatin1(), m_pendingCode->hash.toLatin1())) {
        // The first wrong code leaves 5 - 1 = 4 tries. The fifth leaves 0 and gets the other
        // sentence; the used-up code is then dropped by the tries check of the next call.
        const int left = CodeTries - m_pendingCode->tries;
        if (left >= 1) {
            throw EmailCodeError(QStringLiteral("That code isn’t right. %1 %2 left.")
                                     .arg(left)
                                     .arg(left == 1 ? QStringLiteral("try") : QStringLiteral("tries")));
        }
        throw EmailCodeError(QStringLiteral("That code isn’t right. Send a new one."));
    }

    // A code works once. Setting m_codeVerified also lifts the resend wait.
    m_pendingCode.reset();
    m_codeVerified = true;
    m_lastCodeVerifiedAtMs = now;
    m_lastCodeVerifiedAddress = normalised;
    const std::optional<QString> previous = m_verifiedEmail;
    // While the app is locked this branch is not entered, since the check above lets only the
    // verified Gmail through.
    if (previous != normalised) {
        logEvent(SecurityEvent::emailVerified, normalised);
        m_verifiedEmail = normalised;
        // A proved new Gmail replaces the old one now, not when some dialog gets round to it.
        if (previous) {
            // The old address is passed explicitly, because m_verifiedEmail already holds the new
            // one and is where an alert goes by default.
            logEvent(SecurityEvent::emailChanged, normalised);
            sendAlert(QStringLiteral("Your Tallowen Gmail was changed"),
                      QStringLiteral("The Gmail for Tallowen on this computer was changed to %1.").arg(normalised),
                      *previous);
        }
    }
    save();
    Q_EMIT changed();
    return true;
}

// 45 s after a code was sent this gives 15,000. Exactly 60 s after it gives 0, which still counts
// as a wait; a millisecond later there is none.
std::optional<qint64> SecurityState::resendWaitMs() const
{
    if (!m_lastCodeSent || m_codeVerified)
        return std::nullopt;
    const qint64 left = m_lastCodeSent->second + ResendWaitMs - m_clock.nowMs();
    if (left < 0)
        return std::nullopt;
    return left;
}

// Applies the address, age and tries limits of verifyEmailCode(), but drops nothing and counts no
// try.
bool SecurityState::hasPendingCode(const QString &address) const
{
    return m_pendingCode && m_pendingCode->address == normalisedAddress(address)
        && m_clock.nowMs() - m_pendingCode->createdAtMs <= CodeLifeMs && m_pendingCode->tries < CodeTries;
}

QCoro::Task<std::optional<QString>> SecurityState::breachedPasswordMessage(QString password) const
{
    return m_breachCheck.breachedPasswordMessage(std::move(password));
}

QCoro::Task<bool> SecurityState::resetPassword(QString password)
{
    if (!m_locked || !hasFreshCodeForVerifiedEmail(std::nullopt))
        co_return false;
    // One code, one reset: taken now, so a second reset started meanwhile finds none.
    const std::optional<qint64> verifiedAt = std::exchange(m_lastCodeVerifiedAtMs, std::nullopt);
    try {
        QCoro::Task<void> applying = applyPassword(std::move(password), PasswordChange::reset);
        co_await std::move(applying);
    } catch (...) {
        // A failed derivation gives the proof back, so the user needs no new code. If another code
        // was verified in the meantime, its later instant is kept.
        if (!m_lastCodeVerifiedAtMs)
            m_lastCodeVerifiedAtMs = verifiedAt;
        throw;
    }
    co_return true;
}

void SecurityState::sendAlert(const QString &title, const QString &message, const QString &recipient)
{
    // An explicit recipient wins over the verified Gmail. With neither there is nobody to tell,
    // and the alert is dropped silently.
    const QString to = !recipient.isEmpty() ? recipient : m_verifiedEmail.value_or(QString());
    if (to.isEmpty())
        return;
    startAlert(m_emailSender, message, title, to, m_alertsInFlight);
}

void SecurityState::recordEmailChange(const QString &oldAddress, const QString &newAddress)
{
    const QString normalisedNew = normalisedAddress(newAddress);
    logEvent(SecurityEvent::emailChanged, normalisedNew);
    const QString trimmedOld = oldAddress.trimmed();
    if (!trimmedOld.isEmpty() && normalisedAddress(trimmedOld) != normalisedNew) {
        sendAlert(QStringLiteral("Your Tallowen Gmail was changed"),
                  QStringLiteral("The Gmail for Tallowen on this computer was changed to %1.").arg(normalisedNew),
                  oldAddress);
    }
    save();
    Q_EMIT changed();
}
