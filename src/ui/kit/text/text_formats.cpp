/*
 * Each function maps a value to display text and keeps no state beyond one compiled pattern. Odd
 * input gets text too: NaN reads 0:00 and a blank name a note sign.
 */
#include "ui/kit/text/text_formats.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

QString withOneDecimal(qint64 tenths, QChar unit)
{
    return QStringLiteral("%1.%2%3").arg(tenths / 10).arg(tenths % 10).arg(unit);
}

} // namespace

QString TextFormats::abbreviatedCount(qint64 count)
{
    // Integer rounding (half up) keeps 9,950 from becoming 9.9 through binary fractions.
    const auto millions = [](qint64 n) {
        const qint64 tenths = (n + 50'000) / 100'000;
        if (tenths < 100)
            return withOneDecimal(tenths, QLatin1Char('M'));
        return QStringLiteral("%1M").arg((n + 500'000) / 1'000'000);
    };
    if (count >= 1'000'000)
        return millions(count);
    if (count >= 1'000) {
        const qint64 tenths = (count + 50) / 100;
        // 9,949 gives 99 tenths and reads 9.9K; 9,950 gives 100, so it drops to the whole-unit
        // rule and reads 10K.
        if (tenths < 100)
            return withOneDecimal(tenths, QLatin1Char('K'));
        const qint64 thousands = (count + 500) / 1'000;
        if (thousands < 1'000)
            return QStringLiteral("%1K").arg(thousands);
        // 999,500 rounds to 1,000 thousands, so it moves on to millions, where 10 tenths read
        // 1.0M; 999,499 stays 999K.
        return millions(count);
    }
    return QString::number(count);
}

QString TextFormats::stripFeaturing(const QString &title)
{
    // Anchored to the end, so only the last bracket goes: "Song (feat. A) [with B]" becomes "Song
    // (feat. A)". The space required after the word keeps "(Without You)".
    static const QRegularExpression featuring(
        QStringLiteral("\\s*[(\\[]\\s*(?:with|featuring|feat|ft)\\.?\\s[^)\\]]*[)\\]]\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = featuring.match(title);
    if (!match.hasMatch())
        return title;
    const QString rest = title.left(match.capturedStart()).trimmed();
    return rest.isEmpty() ? title : rest;
}

// NaN is caught first because clamp passes it through and casting it to an integer is undefined.
// Minutes never roll into hours: 3,600 reads 60:00.
QString TextFormats::formatTrackTime(double seconds)
{
    // Positions count up: a part-second has not been played yet, so it is cut off.
    const qint64 whole = std::isnan(seconds) ? 0 : qint64(std::clamp(std::trunc(seconds), 0.0, 359'999.0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString TextFormats::avatarInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("\u266A");
    // Cutting by grapheme keeps a letter together with its combining marks.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}
