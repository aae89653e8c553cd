/*
 * Looks the name up in a fixed table.
 */
#include "core/time/month_names.h"

QString monthAbbreviation(int month)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    // The table counts from 0: month 5 reads months[4], "May".
    return QLatin1String(months[month - 1]);
}
