/*
 * Builds quoted search phrases by escaping character by character.
 */
#include "core/net/quoted_query_term.h"

QString quotedQueryPhrase(const QString &value)
{
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString quotedQueryTerm(const QString &field, const QString &value)
{
    return field + QLatin1Char(':') + quotedQueryPhrase(value);
}
