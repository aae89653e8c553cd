/*
 * Fills a partial date up to a full day, then leaves the verdict to QDate.
 */
#include "core/time/release_date.h"

#include <QDate>
#include <QRegularExpression>

std::optional<QDateTime> parseReleaseDate(const QString &text)
{
    static const QRegularExpression yearOnly(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression yearMonth(QStringLiteral("^\\d{4}-\\d{2}$"));
    QString date = text.trimmed();
    if (date.isEmpty())
        return std::nullopt;
    // "2024" becomes "2024-01-01", "2024-05" becomes "2024-05-01", and "2024-05-17T08:30:00Z" is
    // cut to "2024-05-17".
    if (yearOnly.match(date).hasMatch())
        date += QStringLiteral("-01-01");
    else if (yearMonth.match(date).hasMatch())
        date += QStringLiteral("-01");
    else if (date.size() >= 10)
        date.truncate(10);
    // Days that do not exist, such as "2024-02-30", fail here.
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime(0, 0));
}
