/*
 * Cleans the typed text through SecurityForms, writes the bare digits back into the field and
 * reports whether the code is complete.
 */
#include "code_digits_validator.h"

#include "security_forms.h"

#include <algorithm>

CodeDigitsValidator::CodeDigitsValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State CodeDigitsValidator::validate(QString &input, int &position) const
{
    const std::optional<QString> digits = SecurityForms::codeDigits(input);
    if (!digits)
        return Invalid;
    if (*digits != input) {
        // The caret keeps its place among the digits before it.
        const std::optional<QString> before = SecurityForms::codeDigits(input.left(std::max(0, position)));
        input = *digits;
        // For "12 34" with the caret at 4, "12 3" holds three digits, so the caret moves to 3.
        position = before ? int(before->size()) : int(digits->size());
    }
    return input.size() == SecurityForms::CodeLength ? Acceptable : Intermediate;
}
