#pragma once

#include <QString>

#include <optional>

// Checks of what the user types for the lock password, the Gmail address and the user name. Each
// gives the first problem as a finished sentence, or none. Lengths count UTF-16 code units.

// On the password as typed (not trimmed).
std::optional<QString> passwordRuleMessage(const QString &password);
// On the typed address; blanks around it and upper-case letters are fine.
std::optional<QString> gmailAddressProblem(const QString &typed);
// On the typed name, trimmed.
std::optional<QString> usernameProblem(const QString &typed);

// A count as short text: "999", "1 thousand", "1 million".
QString compactCount(qint64 count);
