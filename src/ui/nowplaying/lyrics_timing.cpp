/*
 * Works out what the karaoke stage draws from a song's lines and a position in milliseconds,
 * keeping no state between calls. wordTimes builds on words and lineEnd, and its result is what
 * currentWord and wordDurationMs read; the remaining functions turn an index, a time or a window
 * height straight into a value. Line times are expected in ascending order. An index outside the
 * lines gives an empty or zero result instead of an access.
 */
#include "lyrics_timing.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

int LyricsTiming::currentLine(const LyricLines &lines, bool synced, qint64 leadMs)
{
    if (!synced)
        return -1;
    int current = -1;
    for (int i = 0; i < lines.size(); ++i) {
        // Stopping at the first later line relies on the ascending order. Of lines that share a
        // time the last wins: times 0, 1000, 1000, 3000 at 1000 give index 2.
        if (lines.at(i).timeMs > leadMs)
            break;
        current = i;
    }
    return current;
}

qint64 LyricsTiming::lineEnd(const LyricLines &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return 0;
    const qint64 start = lines.at(index).timeMs;
    // Lines with the same time are passed over so that no line has zero length: with times 1000,
    // 1000, 3000 both of the first two end at 3000.
    for (int i = index + 1; i < lines.size(); ++i) {
        if (lines.at(i).timeMs > start)
            return lines.at(i).timeMs;
    }
    return start + LastLineMs;
}

QStringList LyricsTiming::words(const LyricLines &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Blanks at either end give no empty words, so an empty line yields an empty list.
    return lines.at(index).text.split(blanks, Qt::SkipEmptyParts);
}

LyricsTiming::WordTimes LyricsTiming::wordTimes(const LyricLines &lines, int index)
{
    WordTimes times;
    const QStringList list = words(lines, index);
    if (list.isEmpty())
        return times;
    const qint64 start = lines.at(index).timeMs;
    // A 5000 ms line gives its words 4400 ms. A 500 ms line would give 440, which is raised to
    // 600, so the words can end after the line does.
    const double span = std::clamp(WordSpanShare * double(lineEnd(lines, index) - start), double(MinWordSpanMs),
                                   double(MaxWordSpanMs));
    // Lengths in UTF-16 code units, as the text is stored.
    qint64 total = 0;
    // The added 2 keeps short words from flashing by and the total above zero for the division
    // below.
    for (const QString &word : list)
        total += word.size() + 2;
    qint64 before = 0;
    for (const QString &word : list) {
        // Each start is rounded from the running sum, so rounding errors do not add up. Words of 1
        // and 4 letters weigh 3 and 6; over 4400 ms the second starts 1467 ms in.
        times.starts.append(start + qint64(std::llround(span * double(before) / double(total))));
        before += word.size() + 2;
    }
    times.starts.first() = start;
    times.end = start + qint64(std::llround(span));
    return times;
}

// The last word stays current after times.end, since only starts are compared.
int LyricsTiming::currentWord(const WordTimes &times, qint64 leadMs)
{
    int current = -1;
    for (int i = 0; i < times.starts.size(); ++i) {
        if (times.starts.at(i) <= leadMs)
            current = i;
    }
    return current;
}

LyricWordState LyricsTiming::wordState(int word, int currentWord)
{
    // With currentWord at -1 every word of the line is still Coming.
    if (word < currentWord)
        return LyricWordState::Sung;
    return word == currentWord ? LyricWordState::Now : LyricWordState::Coming;
}

QString LyricsTiming::wordStateText(LyricWordState state)
{
    switch (state) {
    case LyricWordState::Coming:
        return QStringLiteral("_WordState.coming");
    case LyricWordState::Now:
        return QStringLiteral("_WordState.now");
    case LyricWordState::Sung:
        break;
    }
    return QStringLiteral("_WordState.sung");
}

qint64 LyricsTiming::wordDurationMs(const WordTimes &times, int word)
{
    if (word < 0 || word >= times.starts.size())
        return 0;
    const qint64 next = word + 1 < times.starts.size() ? times.starts.at(word + 1) : times.end;
    return next - times.starts.at(word);
}

qint64 LyricsTiming::wordFillMs(qint64 durationMs)
{
    // Two starts can round to the same millisecond; such a word of 0 ms still gets a fill of 120.
    return std::clamp<qint64>(durationMs, 120, 4000);
}

LyricsTiming::Neighbours LyricsTiming::neighbours(const LyricLines &lines, int current)
{
    const auto hasWords = [&](int i) { return !lines.at(i).text.isEmpty(); };
    Neighbours around;
    around.isBreak = current < 0 || current >= lines.size() || !hasWords(current);
    if (current >= 0) {
        // An index past the end is drawn back, so the search begins at the last line. For the
        // texts "a", "", "b", "c" and current 1, the result is a break with previous 0, next 2 and
        // nextNext 3.
        for (int i = std::min<int>(current, int(lines.size())) - 1; i >= 0; --i) {
            if (hasWords(i)) {
                around.previous = i;
                break;
            }
        }
    }
    for (int i = std::max(current + 1, 0); i < lines.size(); ++i) {
        if (hasWords(i)) {
            around.next = i;
            break;
        }
    }
    if (around.next >= 0) {
        for (int i = around.next + 1; i < lines.size(); ++i) {
            if (hasWords(i)) {
                around.nextNext = i;
                break;
            }
        }
    }
    return around;
}

int LyricsTiming::wheelTarget(const LyricLines &lines, int current, int direction)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    int target = (current < 0 ? -1 : current) + direction;
    while (target >= 0 && target < count && lines.at(target).text.isEmpty())
        target += direction;
    return std::clamp(target, 0, count - 1);
}

std::optional<qint64> LyricsTiming::countdownSeconds(std::optional<qint64> nextLineMs, qint64 positionMs)
{
    if (!nextLineMs)
        return std::nullopt;
    // With 2100 ms left this gives 3, and 0 at the line's time. It is not clamped: 1500 ms past
    // the line gives -1.
    return qint64(std::ceil(double(*nextLineMs - positionMs) / 1000.0));
}

double LyricsTiming::countdownProgress(qint64 gapStartMs, std::optional<qint64> nextLineMs, qint64 positionMs)
{
    if (!nextLineMs || *nextLineMs <= gapStartMs)
        return 0;
    return std::clamp(double(positionMs - gapStartMs) / double(*nextLineMs - gapStartMs), 0.0, 1.0);
}

double LyricsTiming::meterProgress(qint64 lineStartMs, qint64 lineEndMs, qint64 positionMs)
{
    // A line without length would divide by zero; it counts as full once the position reaches its
    // end.
    if (lineEndMs <= lineStartMs)
        return positionMs >= lineEndMs ? 1.0 : 0.0;
    return std::clamp(double(positionMs - lineStartMs) / double(lineEndMs - lineStartMs), 0.0, 1.0);
}

qint64 LyricsTiming::meterRemainingMs(qint64 lineEndMs, qint64 positionMs)
{
    // The lower bound keeps the duration positive even after the line has ended.
    return std::clamp<qint64>(lineEndMs - positionMs, 1, 20000);
}

double LyricsTiming::currentFontSize(double windowHeight)
{
    // A height of 800 gives 44.8; the bounds take over below about 571 and above about 1036.
    return std::clamp(0.056 * windowHeight, 32.0, 58.0);
}

double LyricsTiming::neighbourFontSize(double currentFontSize)
{
    return std::clamp(0.44 * currentFontSize, 16.0, 24.0);
}

double LyricsTiming::plainFontSize(double windowHeight)
{
    return std::clamp(0.026 * windowHeight, 18.0, 26.0);
}
