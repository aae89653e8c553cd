#include "app/shell/greeting.h"

QString Greeting::timeOfDay(int hour)
{
    if (hour >= 5 && hour <= 11)
        return QStringLiteral("Good morning");
    if (hour >= 12 && hour <= 16)
        return QStringLiteral("Good afternoon");
    if (hour >= 17 && hour <= 21)
        return QStringLiteral("Good evening");
    return QStringLiteral("Up late?");
}

QString Greeting::withName(const QString &name, int hour)
{
    const QString greeting = timeOfDay(hour);
    if (name.isEmpty())
        return greeting;
    if (greeting.endsWith(QLatin1Char('?')))
        return greeting.chopped(1) + QStringLiteral(", ") + name + QLatin1Char('?');
    return greeting + QStringLiteral(", ") + name;
}
