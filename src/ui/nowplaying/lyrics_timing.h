#pragma once

#include "services/lyrics/lyric_line.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace LyricWordStates {
Q_NAMESPACE

// Where a word of the current line stands: still ahead, being sung, or sung.
enum class LyricWordState { Coming, Now, Sung };
Q_ENUM_NS(LyricWordState)

} // namespace LyricWordStates

using LyricWordState = LyricWordStates::LyricWordState;

// The timing rules of the karaoke stage, as pure functions of the lines and the position: which
// line and word are current, when lines and words start and end, which lines stand around the
// current one, where a wheel step goes, and the countdown through an instrumental gap.
class LyricsTiming
{
public:
    // Lines show this much before their time, so the eye is there when the voice is.
    static constexpr qint64 LeadMs = 150;
    // The last line lasts this long.
    static constexpr qint64 LastLineMs = 4000;
    // The words of a line are sung over 88 % of it, within these bounds.
    static constexpr double WordSpanShare = 0.88;
    static constexpr qint64 MinWordSpanMs = 600;
    static constexpr qint64 MaxWordSpanMs = 9000;
    // At least this long between two accepted wheel steps.
    static constexpr qint64 WheelStepMs = 260;

    // The position the stage compares with the lines' times.
    static qint64 leadPosition(qint64 positionMs) { return positionMs + LeadMs; }
    // The last line whose time is at most `leadMs`; -1 before the first and for untimed lyrics.
    static int currentLine(const LyricLines &lines, bool synced, qint64 leadMs);
    // The time of the first later line with a later time; the line's own plus 4 s for the last.
    static qint64 lineEnd(const LyricLines &lines, int index);

    // The words of a line, split at every run of white space; none for an index outside.
    static QStringList words(const LyricLines &lines, int index);
    struct WordTimes {
        QList<qint64> starts; // one per word, the first at the line's time
        qint64 end = 0;       // when the last word ends
    };
    // Each word weighs its length plus 2; the words share the span in proportion.
    static WordTimes wordTimes(const LyricLines &lines, int index);
    // The last word whose start is at most `leadMs`; -1 when none is.
    static int currentWord(const WordTimes &times, qint64 leadMs);
    static LyricWordState wordState(int word, int currentWord);
    // "_WordState.coming", "_WordState.now", "_WordState.sung".
    static QString wordStateText(LyricWordState state);
    // How long word k is sung: to the next word's start, the last to the end of the words.
    static qint64 wordDurationMs(const WordTimes &times, int word);
    // The fill under the word being sung runs this long.
    static qint64 wordFillMs(qint64 durationMs);

    // The lines around the current one, each an index or -1 for none. A current line below 0 or
    // with an empty text is a break (the countdown shows); the others skip empty lines.
    struct Neighbours {
        bool isBreak = true;
        int previous = -1;
        int next = -1;
        int nextNext = -1;
    };
    static Neighbours neighbours(const LyricLines &lines, int current);

    // One wheel step from the current line: +1 moves on, -1 back; empty lines are passed over.
    // The line to seek to, within the lines; -1 without lines.
    static int wheelTarget(const LyricLines &lines, int current, int direction);
    // Qt's wheel delta is positive away from the user (up): that goes back a line. A zero delta
    // (a sideways wheel) goes back too.
    static int wheelDirection(int angleDeltaY) { return angleDeltaY < 0 ? 1 : -1; }
    // Whether a wheel step at `nowMs` is taken, the last one having been at `lastStepMs`.
    static bool wheelStepAccepted(qint64 nowMs, qint64 lastStepMs) { return nowMs - lastStepMs >= WheelStepMs; }

    // The whole seconds left until the next line (rounded up); none without one.
    static std::optional<qint64> countdownSeconds(std::optional<qint64> nextLineMs, qint64 positionMs);
    // How far the gap has run, 0..1; 0 without a next line after the gap's start.
    static double countdownProgress(qint64 gapStartMs, std::optional<qint64> nextLineMs, qint64 positionMs);
    // How far the current line has run, 0..1, and how long the meter takes from there to full.
    static double meterProgress(qint64 lineStartMs, qint64 lineEndMs, qint64 positionMs);
    static qint64 meterRemainingMs(qint64 lineEndMs, qint64 positionMs);

    // The stage's type by window height: the current line's size, and the neighbours' from it.
    static double currentFontSize(double windowHeight);
    static double neighbourFontSize(double currentFontSize);
    // The untimed list's type by window height.
    static double plainFontSize(double windowHeight);
};
