#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The small rules of the password and code forms, shared by the lock screen, the security dialogs
// and the onboarding: `SecurityForms.maskEmail(address)` and friends in QML, the static functions
// in C++.
class SecurityForms : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SecurityForms(QObject *parent = nullptr);

    // 0 to 4: a point for 8 characters, one for 12, one for both cases of A-Z, one for any
    // character outside A-Z, a-z and 0-9; at most 1 while a password rule reports a problem.
    // Digits never add a point; the rules ask for one.
    static int passwordStrength(const QString &text);

    // An address as the screens print it around a code: "m•••a@gmail.com". Texts without a local
    // part of at least two characters stay as they are.
    static QString maskEmail(const QString &text);

    // A lockout wait as the lock screen says it: the seconds still to wait, rounded up, below a
    // minute ("30 s" .. "1 s"); else the minutes, rounded up ("5 min").
    static QString waitText(qint64 remainingMs);

    // The seconds a countdown shows for `remainingMs`: rounded up, at least 1.
    static qint64 countdownSeconds(qint64 remainingMs);

    // What typing or pasting leaves in the code boxes: the digits of `text` once blanks and
    // hyphens between them are dropped ("12 34 56", "123-456"); none for anything else, or for
    // more than six digits.
    static std::optional<QString> codeDigits(const QString &text);
    static constexpr int CodeLength = 6;

    // Enter, Return or the keypad's Enter, pressed now, with no modifier but the keypad's: one press
    // is one submit, so a held key's repeats are not.
    static bool isPlainEnter(int key, int modifiers, bool autoRepeat);
    Q_INVOKABLE bool plainEnter(int key, int modifiers, bool autoRepeat) const
    {
        return isPlainEnter(key, modifiers, autoRepeat);
    }

    Q_INVOKABLE int strengthOf(const QString &text) const { return passwordStrength(text); }
    Q_INVOKABLE QString masked(const QString &text) const { return maskEmail(text); }
    // The first rule problem of a new password; "" when there is none.
    Q_INVOKABLE QString ruleProblem(const QString &password) const;
};
