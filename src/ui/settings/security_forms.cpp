/*
 * Holds the form rules as functions without state: scoring a password, masking an address, wording
 * a wait, reading a pasted code and recognising Enter. The password rules themselves come from
 * passwordRuleMessage(), which also caps the score.
 */
#include "security_forms.h"

#include "account/security/input_rules.h"

#include <algorithm>

SecurityForms::SecurityForms(QObject *parent)
    : QObject(parent)
{
}

int SecurityForms::passwordStrength(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int score = 0;
    if (text.size() >= 8)
        ++score;
    if (text.size() >= 12)
        ++score;
    const bool upper = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    const bool lower = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    if (upper && lower)
        ++score;
    const bool other = std::any_of(text.begin(), text.end(), [](QChar c) {
        return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'));
    });
    if (other)
        ++score;
    // The cap comes last: twelve letters and symbols in both cases earn 4 points, yet score 1
    // while the digit is missing.
    if (passwordRuleMessage(text))
        return std::min(score, 1);
    return score;
}

QString SecurityForms::maskEmail(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    // Also covers text without an "@", where the index is -1.
    if (at < 2)
        return text;
    // Two letters still get one bullet, "al@" becoming "a•l@", and long names stop at eight, so
    // the mask does not tell their length.
    const qsizetype hidden = std::clamp<qsizetype>(at - 2, 1, 8);
    return text.front() + QString(hidden, QChar(0x2022)) + text.at(at - 1) + text.mid(at);
}

// A wait that has already run out, zero or negative, still gives 1.
qint64 SecurityForms::countdownSeconds(qint64 remainingMs)
{
    // Rounded up, so a fresh 30 s wait reads 30 and the last second reads 1, never 0.
    return std::max<qint64>(1, (remainingMs + 999) / 1000);
}

QString SecurityForms::waitText(qint64 remainingMs)
{
    const qint64 seconds = countdownSeconds(remainingMs);
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" s");
    // 60 s gives 119 / 60 = 1 min, and 61 s gives 120 / 60 = 2 min.
    return QString::number((seconds + 59) / 60) + QStringLiteral(" min");
}

std::optional<QString> SecurityForms::codeDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Compared with ASCII digits on purpose: digits of other scripts fall through and refuse
        // the whole text.
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if (!(c.isSpace() || c == u'-' || c == QChar(0x2010) || c == QChar(0x2011) || c == QChar(0x2013)))
            return std::nullopt;
        if (digits.size() > CodeLength)
            return std::nullopt;
    }
    // Empty text, or separators alone, gives an empty string rather than no value, so clearing the
    // boxes is accepted.
    return digits;
}

QString SecurityForms::ruleProblem(const QString &password) const
{
    return passwordRuleMessage(password).value_or(QString());
}

bool SecurityForms::isPlainEnter(int key, int modifiers, bool autoRepeat)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The keypad's Enter carries the keypad modifier; that is still a plain Enter.
    const int held = modifiers & ~int(Qt::KeypadModifier);
    return held == Qt::NoModifier && !autoRepeat;
}
