/*
 * Turns a JSON entry into displayable lyrics by trying the instrumental flag, then timed text,
 * then plain text, and romanizes each line on the way.
 */
#include "services/lyrics/lyrics.h"

#include "services/lyrics/indic_romanizer.h"
#include "services/lyrics/lrc_parser.h"
#include "services/lyrics/lyrics_matching.h"

const Lyrics &Lyrics::instrumentalRecord()
{
    // Built on the first call and shared afterwards; the braces follow the member order lines,
    // synced, instrumental.
    static const Lyrics record{{}, false, true};
    return record;
}

std::optional<Lyrics> buildLyrics(const boost::json::object &entry)
{
    const boost::json::value *instrumental = entry.if_contains("instrumental");
    // Only a real boolean true counts, and it wins over any words in the entry.
    if (instrumental && instrumental->is_bool() && instrumental->get_bool())
        return Lyrics::instrumentalRecord();

    const QString synced = lyricsJsonText(entry, "synced");
    if (!synced.trimmed().isEmpty()) {
        LyricLines lines = parseLrc(synced);
        // Synced text without a single time tag parses to no lines and falls through to the plain
        // text.
        if (!lines.isEmpty()) {
            for (LyricLine &line : lines)
                line.text = romanizeIndicLine(line.text);
            return Lyrics{std::move(lines), true, false};
        }
    }

    const QString plain = lyricsJsonText(entry, "plain");
    if (plain.trimmed().isEmpty())
        return std::nullopt;
    LyricLines lines;
    const QStringList texts = plain.split(QLatin1Char('\n'));
    lines.reserve(texts.size());
    // Blank lines stay: they are the pauses between verses.
    for (const QString &text : texts)
        lines.append(LyricLine{0, romanizeIndicLine(text.trimmed())});
    return Lyrics{std::move(lines), false, false};
}
