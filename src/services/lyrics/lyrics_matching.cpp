/*
 * Reduces titles and artists to the names used for lookups, comparisons and cache keys. The title
 * cleaning relies on the artist split, and the key text is built from both, so editing any of
 * their patterns also changes the names of cache files.
 */
#include "services/lyrics/lyrics_matching.h"

#include "core/records/track.h"

#include <QRegularExpression>

// Cuts at the earliest separator: "Alpha, Beta & Gamma" gives "Alpha". The word separators need a
// space on both sides, so letters inside a name do not split it.
QString lyricsArtist(const QString &artistText)
{
    // The same split as the primary artist key of the shared records, with the case kept.
    static const QRegularExpression separators(QStringLiteral(",|&| x | feat\\.? | ft\\.? | and "),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch first = separators.match(artistText);
    const QString primary = first.hasMatch() ? artistText.left(first.capturedStart()) : artistText;
    return primary.trimmed();
}

QString cleanTitleForLyrics(const QString &title, const QString &artistText)
{
    // The keyword has to follow the opening bracket directly, so "(Official Video)" goes while
    // "(Live)" stays.
    static const QRegularExpression tags(
        QStringLiteral("\\s*[(\\[](feat\\.?|ft\\.?|featuring|with|prod\\.?|official|lyric|audio|video|visuali[sz]er|explicit|clean)[^)\\]]*[)\\]]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression trailingFeaturing(QStringLiteral("\\s+(feat\\.?|ft\\.?)\\s.*$"),
                                                      QRegularExpression::CaseInsensitiveOption
                                                          | QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = title.trimmed();
    QString cleaned = trimmed;
    // Uploads often carry "Artist - Title"; only the artist's own name in front is dropped.
    const qsizetype dash = cleaned.indexOf(QLatin1String(" - "));
    // For the artist "Alpha feat. Beta", the title "Alpha - Song (Official Video)" has its dash at
    // 5, is cut from position 8, and ends as "Song" once the tag is removed.
    if (dash >= 1) {
        const QString before = cleaned.left(dash).toLower();
        const QString artist = lyricsArtist(artistText).toLower();
        // Containment is tested both ways, so the part in front may be longer or shorter than the
        // artist. An empty artist is excluded because every string contains the empty one.
        if (!artist.isEmpty() && (before.contains(artist) || artist.contains(before)))
            cleaned = cleaned.mid(dash + 3).trimmed();
    }
    cleaned.remove(tags);
    cleaned.remove(trailingFeaturing);
    cleaned = cleaned.trimmed();
    // A title made only of tags, such as "(Official Video)", would end up empty and is returned
    // trimmed but otherwise whole.
    return cleaned.isEmpty() ? trimmed : cleaned;
}

bool looseNameMatch(const QString &a, const QString &b)
{
    static const QRegularExpression noise(QStringLiteral("[^\\p{L}\\p{N}]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString left = a.toLower();
    QString right = b.toLower();
    left.remove(noise);
    right.remove(noise);
    // A name of symbols alone is empty by now and would otherwise match every other name.
    if (left.isEmpty() || right.isEmpty())
        return false;
    return left.contains(right) || right.contains(left);
}

QString lyricsJsonText(const boost::json::object &record, std::string_view key)
{
    const boost::json::value *value = record.if_contains(key);
    if (!value || !value->is_string())
        return QString();
    const boost::json::string &text = value->get_string();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool isUsableLrclibResult(const boost::json::object &record)
{
    const boost::json::value *instrumental = record.if_contains("instrumental");
    if (instrumental && instrumental->is_bool() && instrumental->get_bool())
        return true;
    return !lyricsJsonText(record, "syncedLyrics").trimmed().isEmpty()
        || !lyricsJsonText(record, "plainLyrics").trimmed().isEmpty();
}

QString lyricsCacheKeyText(const Track &track)
{
    QString text = cleanTitleForLyrics(track.title, track.artist).toLower() + QLatin1Char('|')
        + lyricsArtist(track.artist).toLower();
    // A duration of zero or less is left out; with one, the same song at 200 and at 201 gets two
    // different keys.
    if (track.duration > 0)
        text += QLatin1Char('|') + QString::number(track.duration);
    return text;
}

quint32 fnv1a32Utf16(const QString &text)
{
    quint32 hash = 0x811C9DC5u;
    // The exclusive-or comes before the multiplication, as FNV-1a requires, and the unsigned
    // product wraps modulo 2^32. Swapping the steps would change the keys.
    for (const QChar unit : text) {
        hash ^= quint32(unit.unicode());
        hash *= 0x01000193u;
    }
    return hash;
}

QString lyricsCacheKey(const Track &track)
{
    // The hexadecimal number is not padded, so key length varies: a hash of 0xab would give "lab".
    return QLatin1Char('l') + QString::number(fnv1a32Utf16(lyricsCacheKeyText(track)), 16);
}
