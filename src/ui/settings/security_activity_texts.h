#pragma once

#include "account/security/activity_entry.h"

#include <QColor>
#include <QString>
#include <QTimeZone>

// How the security section and the activity list say an entry of the app lock's log: what
// happened, when, and the glyph and colour of its kind.
class SecurityActivityTexts
{
public:
    // The kind's sentence, and the detail in brackets when there is one; an address is masked.
    static QString securityEventText(const ActivityEntry &entry);
    // "Just now" within a minute; the clock for today; "Yesterday 23:50" for the calendar day
    // before; else "7 Nov 14:05". Days are the calendar days of `zone`, so a day of 23 or 25
    // hours (a clock change) is still one day.
    static QString securityTimeText(qint64 timeMs, qint64 nowMs, const QTimeZone &zone = QTimeZone::systemTimeZone());

    // The SettingsGlyph name and the colour of an event's kind.
    static QString iconOf(SecurityEvent kind);
    static QColor colourOf(SecurityEvent kind);

    static inline const QColor Dark{0x29, 0x28, 0x22};
    static inline const QColor Green{0x72, 0xA0, 0x8B};
    static inline const QColor Amber{0xB7, 0x86, 0x2F};
    static inline const QColor Red{0xC0, 0x50, 0x4D};
};
