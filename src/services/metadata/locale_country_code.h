#pragma once

#include <QString>

// The two-letter country of a locale name such as "en_US.UTF-8": its second part at "_", "." or
// "-", lower-cased, when that is exactly two letters a to z; otherwise "in".
QString countryFromLocaleName(const QString &localeName);

// The country of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set, else
// the system locale's name.
QString localeCountryCode();
