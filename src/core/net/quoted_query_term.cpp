#include "core/net/quoted_query_term.h"

QString quotedQueryTerm(const QString &field, const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return field + QLatin1String(":\"") + escaped + QLatin1Char('"');
}
