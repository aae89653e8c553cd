#pragma once

#include <QString>

// Release versions: major, minor and patch numbers joined by full stops.
class ReleaseVersion
{
public:
    // Whether `text` is exactly 1 to 4 digits, ".", 1 to 4 digits, ".", 1 to 4 digits.
    static bool isValid(const QString &text);
    // Positive when `version` is newer than `current`, 0 when equal, negative when older. Both
    // must hold three dot-separated decimal numbers; parts compare by value (1.1.10 > 1.1.2), and
    // any number of digits compares without overflow.
    static int compare(const QString &version, const QString &current);
};
