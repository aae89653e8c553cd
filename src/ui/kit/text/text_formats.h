#pragma once

#include <QString>

// The kit's text rules for counts, titles, times and initials.
class TextFormats
{
public:
    // 1.2K, 12K, 3.4M: one decimal below ten of a unit, none above; a value that rounds up to the
    // next step carries (9,999 is 10K, 999,999 is 1.0M). Below 1,000 (and negatives) the plain number.
    static QString abbreviatedCount(qint64 count);
    // The title without a trailing "(feat. ...)", "[with ...]" and the like; unchanged when nothing
    // else would remain.
    static QString stripFeaturing(const QString &title);
    // Minutes and two-digit seconds ("3:07"), from whole or fractional seconds, 0:00 to 5999:59.
    static QString formatTrackTime(double seconds);
    // The first grapheme cluster of the trimmed name in upper case, or a note when there is none.
    static QString avatarInitial(const QString &name);
};
