/*
 * Takes a country code from a locale name, with "in" whenever no two-letter country can be read.
 */
#include "services/metadata/locale_country_code.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const QString FallbackCountry = QStringLiteral("in");

bool isTwoLetterCode(const QString &text)
{
    if (text.size() != 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    return true;
}

} // namespace

QString countryFromLocaleName(const QString &localeName)
{
    // "en_US.UTF-8" splits into "en", "US", "UTF" and "8", giving "us". "C.UTF-8" gives "utf",
    // three letters, and so the fallback.
    static const QRegularExpression separators(QStringLiteral("[_.-]"));
    const QStringList parts = localeName.split(separators);
    if (parts.size() < 2)
        return FallbackCountry;
    const QString second = parts.at(1).toLower();
    return isTwoLetterCode(second) ? second : FallbackCountry;
}

QString localeCountryCode()
{
    // The order the C library itself gives these variables for messages.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // The first variable that is not empty decides alone: LC_ALL=C answers "in" even when LANG
        // names a country.
        if (!value.isEmpty())
            return countryFromLocaleName(value);
    }
    return countryFromLocaleName(QLocale::system().name());
}
