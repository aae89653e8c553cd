#include "account/security/security_state.h"

#include "account/security/key_derivation.h"
#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "core/time/clock.h"

#include <algorithm>
#include <variant>

namespace {

// Nothing to count past: the lockout rules only look at the first ten.
constexpr qint64 MaxFailedCount = 1'000'000'000;

// A text field that must be a string or null: none, the text, or `false` for another type.
using TextField = std::variant<std::monostate, QString, bool>;

TextField textField(const boost::json::object &file, std::string_view key)
{
    const boost::json::value *value = file.if_contains(key);
    if (!value || value->is_null())
        return std::monostate();
    if (!value->is_string())
        return false;
    return JsonFields::toQString(value->get_string());
}

std::optional<QString> optionalText(const boost::json::object &file, std::string_view key)
{
    const TextField field = textField(file, key);
    if (const auto *text = std::get_if<QString>(&field); text && !text->isEmpty())
        return *text;
    return std::nullopt;
}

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
    if (!decoded || decoded.decoded.toBase64() != ascii)
        return std::nullopt;
    return std::move(decoded.decoded);
}

boost::json::value textOrNull(const std::optional<QString> &text)
{
    return text ? boost::json::value(JsonFields::string(*text)) : boost::json::value(nullptr);
}

boost::json::value instantOrNull(const std::optional<qint64> &instant)
{
    return instant ? boost::json::value(*instant) : boost::json::value(nullptr);
}

} // namespace

SecurityState::SecurityState(const AppDataFolder &folder, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_dataFolder(folder)
    , m_clock(clock)
    , m_iterations(KeyDerivation::DefaultIterations)
{
    load();
}

SecurityState::~SecurityState() = default;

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
        m_damagedFileInPlace = true;
        return;
    case ProtectedFile::State::Opened:
    case ProtectedFile::State::Plain: {
        boost::system::error_code error;
        const boost::json::value value =
            boost::json::parse(std::string_view(content.bytes.constData(), size_t(content.bytes.size())), error);
        if (error || !value.is_object()) {
            enterRecovery({});
            m_damagedFileInPlace = true;
            return;
        }
        if (!takeFields(value.get_object())) {
            enterRecovery(value.get_object());
            m_damagedFileInPlace = true;
            return;
        }
        break;
    }
    }

    bool saveNow = content.state == ProtectedFile::State::Plain; // stored protected from now on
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
    m_locked = hasPassword() && !isPcRemembered();
}

bool SecurityState::takeFields(const boost::json::object &file)
{
    const TextField hash = textField(file, "hash");
    const TextField salt = textField(file, "salt");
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
    m_failedCount = std::clamp(JsonFields::integer(file.if_contains("failed"), 0), qint64(0), MaxFailedCount);
    m_waitUntilMs = optionalInstant(file, "wait_until");
    m_rememberUntilMs = optionalInstant(file, "remember_until");
    m_twoStep = JsonFields::isTrue(file.if_contains("two_step"));
    m_guard = optionalText(file, "guard");
    takeActivity(file.if_contains("activity"));
    return true;
}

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

void SecurityState::enterRecovery(const boost::json::object &readable)
{
    m_passwordHash.reset();
    m_passwordSalt.reset();
    m_iterations = KeyDerivation::DefaultIterations;
    m_failedCount = 0;
    m_waitUntilMs.reset();
    m_rememberUntilMs.reset();
    m_twoStep = false;
    m_guard.reset();
    // What can still be read helps the way back: the address a reset code goes to, and the log.
    m_verifiedEmail = optionalText(readable, "verified");
    takeActivity(readable.if_contains("activity"));
    m_needsRecovery = true;
    m_locked = true;
}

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

bool SecurityState::isPcRemembered() const
{
    return m_rememberUntilMs && *m_rememberUntilMs > m_clock.nowMs();
}

bool SecurityState::isVerifiedEmail(const QString &address) const
{
    return m_verifiedEmail && *m_verifiedEmail == address.trimmed().toLower();
}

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
    const QByteArray bytes = KeyDerivation::randomBytes(18);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
