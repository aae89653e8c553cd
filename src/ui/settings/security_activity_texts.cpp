/*
 * Puts entries of the app lock's log into words, times, icons and colours. One table, looked up by
 * the kind of event, feeds the sentence, the icon and the colour, so the three stay in step. The
 * functions keep no state, and the time text depends just on the two times and the zone passed in.
 */
#include "security_activity_texts.h"

#include "security_forms.h"

#include "core/time/month_names.h"

#include <QDateTime>

namespace {

// The pointers refer to string literals, so copies of this struct can be returned freely.
struct EventLook {
    const char *text;
    const char *icon;
    QColor colour;
};

EventLook lookOf(SecurityEvent kind)
{
    using T = SecurityActivityTexts;
    // There is no default branch, which lets a compiler warn when a new kind has no entry here.
    switch (kind) {
    case SecurityEvent::unlocked: return {"Opened with the password", "lock-open", T::Green};
    case SecurityEvent::signInCode: return {"Opened with the password and an email code", "shield-check", T::Green};
    case SecurityEvent::wrongPassword: return {"Wrong password typed", "error", T::Red};
    case SecurityEvent::lockedOut: return {"Too many wrong passwords: a wait started", "shield-x", T::Red};
    case SecurityEvent::passwordSet: return {"Password created", "password", T::Amber};
    case SecurityEvent::passwordChanged: return {"Password changed", "password", T::Amber};
    case SecurityEvent::passwordReset: return {"Password reset with an email code", "password", T::Amber};
    case SecurityEvent::emailVerified: return {"Gmail verified", "mail", T::Amber};
    case SecurityEvent::emailChanged: return {"Gmail changed", "mail", T::Amber};
    case SecurityEvent::twoStepOn: return {"Two-step sign-in turned on", "shield-check", T::Green};
    case SecurityEvent::twoStepOff: return {"Two-step sign-in turned off", "shield-off", T::Red};
    case SecurityEvent::forgotPc: return {"This PC forgotten", "computer", T::Dark};
    case SecurityEvent::signedOutEverywhere: return {"Signed out everywhere", "log-out", T::Red};
    }
    // Reached by a value outside the listed kinds, which then shows no text and no icon.
    return {"", "", T::Dark};
}

} // namespace

QString SecurityActivityTexts::securityEventText(const ActivityEntry &entry)
{
    QString text = QString::fromUtf8(lookOf(entry.kind).text);
    if (!entry.detail.isEmpty()) {
        const QString detail = entry.detail.contains(QLatin1Char('@')) ? SecurityForms::maskEmail(entry.detail) : entry.detail;
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    return text;
}

QString SecurityActivityTexts::securityTimeText(qint64 timeMs, qint64 nowMs, const QTimeZone &zone)
{
    // Tested before the calendar day, so 23:59:50 seen at 00:00:20 is "Just now", not "Yesterday".
    // A time ahead of `nowMs` gives a negative difference and lands here too.
    if ((nowMs - timeMs) / 1000 < 60)
        return QStringLiteral("Just now");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(timeMs, zone);
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
    const QString clock = time.toString(QStringLiteral("HH:mm"));
    if (time.date() == today)
        return clock;
    // Steps back one calendar day rather than 24 hours, as `zone` may change its clocks in
    // between.
    if (time.date() == today.addDays(-1))
        return QStringLiteral("Yesterday ") + clock;
    return QString::number(time.date().day()) + QLatin1Char(' ') + monthAbbreviation(time.date().month())
        + QLatin1Char(' ') + clock;
}

QString SecurityActivityTexts::iconOf(SecurityEvent kind)
{
    return QString::fromLatin1(lookOf(kind).icon);
}

QColor SecurityActivityTexts::colourOf(SecurityEvent kind)
{
    return lookOf(kind).colour;
}
