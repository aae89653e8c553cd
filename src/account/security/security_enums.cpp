/*
 * Translates the security enums to names and, for events, back again. The enum's numeric value is
 * the index into a name table, so both directions depend on the tables matching the declaration
 * order.
 */
#include "account/security/security_enums.h"

#include <array>

namespace {

// A new enumerator needs its name at the same position here. ActivityEntry exposes the event names
// as stored names, so renaming one would leave older entries unrecognised.
constexpr std::array<const char *, 4> unlockResultNames = {"ok", "wrong", "wait", "needsCode"};
constexpr std::array<const char *, 3> passwordChangeNames = {"created", "changed", "reset"};
constexpr std::array<const char *, 13> securityEventNames = {
    "unlocked",        "signInCode",   "wrongPassword", "lockedOut", "passwordSet",
    "passwordChanged", "passwordReset", "emailVerified", "emailChanged", "twoStepOn",
    "twoStepOff",      "forgotPc",     "signedOutEverywhere",
};

} // namespace

QString valueName(UnlockResult value)
{
    // at() throws std::out_of_range for a value beyond the table instead of reading past its end.
    return QString::fromLatin1(unlockResultNames.at(size_t(value)));
}

QString valueName(PasswordChange value)
{
    return QString::fromLatin1(passwordChangeNames.at(size_t(value)));
}

QString valueName(SecurityEvent value)
{
    return QString::fromLatin1(securityEventNames.at(size_t(value)));
}

QString textForm(UnlockResult value)
{
    return QStringLiteral("UnlockResult.") + valueName(value);
}

QString textForm(PasswordChange value)
{
    return QStringLiteral("PasswordChange.") + valueName(value);
}

QString textForm(SecurityEvent value)
{
    return QStringLiteral("SecurityEvent.") + valueName(value);
}

// The reverse of valueName, by exact, case-sensitive comparison: "wrongPassword" is found at index
// 2, while "WrongPassword" or an unknown name gives none.
std::optional<SecurityEvent> securityEventNamed(const QString &name)
{
    for (size_t index = 0; index < securityEventNames.size(); ++index) {
        if (name == QLatin1String(securityEventNames[index]))
            return SecurityEvent(index);
    }
    return std::nullopt;
}
