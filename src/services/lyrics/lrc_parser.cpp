/*
 * Scans each line for time tags with one pattern, gives the line's text to every time found, and
 * sorts the result by time at the end.
 */
#include "services/lyrics/lrc_parser.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

LyricLines parseLrc(const QString &text)
{
    static const QRegularExpression timeTag(QStringLiteral("\\[(\\d{1,3}):(\\d{1,2}(?:[.:]\\d{1,3})?)\\]"));
    LyricLines lines;
    const auto rawLines = QStringView(text).split(u'\n');
    for (const QStringView line : rawLines) {
        QList<qint64> times;
        qsizetype textStart = -1;
        auto matches = timeTag.globalMatch(line);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const qint64 minutes = match.capturedView(1).toLongLong();
            QString secondsText = match.captured(2);
            // The tag may use a colon before the fraction: "[01:02:50]" yields "02:50", which
            // becomes 2.50 seconds and a time of 62500 ms.
            secondsText.replace(u':', u'.');
            const double seconds = secondsText.toDouble();
            // std::round rounds halves away from zero.
            times.append(qint64(std::round((double(minutes) * 60.0 + seconds) * 1000.0)));
            textStart = match.capturedEnd(0);
        }
        if (times.isEmpty())
            continue;
        // Trimming also drops the carriage return that splitting at "\n" leaves on Windows line
        // ends.
        const QString lyric = line.mid(textStart).trimmed().toString();
        for (const qint64 time : std::as_const(times))
            lines.append({time, lyric});
    }
    // A stable sort keeps lines with equal times in the order of the text.
    std::stable_sort(lines.begin(), lines.end(), [](const LyricLine &a, const LyricLine &b) { return a.timeMs < b.timeMs; });
    return lines;
}
