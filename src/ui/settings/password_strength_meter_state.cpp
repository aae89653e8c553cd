/*
 * Turns a typed password into what a strength meter shows. Setting the password stores it with its
 * score and sends one signal, after which bindings read the label, hint and colours again, each
 * worked out on reading. The bars and label follow the score, while the hint and its colour follow
 * the password rules.
 */
#include "password_strength_meter_state.h"

#include "security_forms.h"

#include "account/security/input_rules.h"

#include <algorithm>
#include <array>

PasswordStrengthMeterState::PasswordStrengthMeterState(QObject *parent)
    : QObject(parent)
{
}

void PasswordStrengthMeterState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    // Both values must be in place before the signal, since its readers use the two together.
    m_score = SecurityForms::passwordStrength(password);
    Q_EMIT changed();
}

QColor PasswordStrengthMeterState::colourOf(int score) const
{
    static constexpr std::array<QRgb, 5> colours = {0xE0E0E0, 0xD9534F, 0xF0A23C, 0x9BC45A, 0x4FA36C};
    // The clamp keeps the index inside the table: 7 gives the last colour, -1 the first.
    return QColor::fromRgb(colours[size_t(std::clamp(score, 0, 4))]);
}

QString PasswordStrengthMeterState::label() const
{
    static const std::array<QString, 5> labels = {QString(), QStringLiteral("Weak"), QStringLiteral("Okay"),
                                                  QStringLiteral("Good"), QStringLiteral("Strong")};
    return labels[size_t(std::clamp(m_score, 0, 4))];
}

QString PasswordStrengthMeterState::hint() const
{
    if (m_password.isEmpty())
        return QStringLiteral("At least 8 characters, with letters and a number.");
    return passwordRuleMessage(m_password).value_or(QStringLiteral("Looks good."));
}

QColor PasswordStrengthMeterState::hintColour() const
{
    if (m_password.isEmpty())
        return QColor(0x7E, 0x7A, 0x70);
    return passwordRuleMessage(m_password) ? QColor(0xC0, 0x50, 0x4D) : QColor(0x72, 0xA0, 0x8B);
}
