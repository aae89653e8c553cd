#pragma once

#include <QString>

#include <optional>

// The app lock's enumerations. Each has a text form: its type name, a point and the value name
// ("SecurityEvent.unlocked"); the activity log stores events by value name alone.

enum class UnlockResult { ok, wrong, wait, needsCode };

enum class PasswordChange { created, changed, reset };

enum class SecurityEvent {
    unlocked,
    signInCode,
    wrongPassword,
    lockedOut,
    passwordSet,
    passwordChanged,
    passwordReset,
    emailVerified,
    emailChanged,
    twoStepOn,
    twoStepOff,
    forgotPc,
    signedOutEverywhere,
};

QString valueName(UnlockResult value);
QString valueName(PasswordChange value);
QString valueName(SecurityEvent value);

QString textForm(UnlockResult value);
QString textForm(PasswordChange value);
QString textForm(SecurityEvent value);

// The event a stored value name stands for; none for a name of no event.
std::optional<SecurityEvent> securityEventNamed(const QString &name);
