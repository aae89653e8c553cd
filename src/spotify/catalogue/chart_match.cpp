/*
 * Decides whether a playable track is the song a chart entry names, and merges the two. The caller
 * forms the chart song's normalized title and artist key once, then hands them to chartMatches for
 * one candidate after another; withChartInfo joins the accepted one with the chart entry.
 */
#include "spotify/catalogue/chart_match.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &bracketedPart()
{
    // The lazy ".*?" stops at the first closing bracket, so "A (x) B (y)" becomes "A B"; a greedy
    // one would cut through to the last bracket and lose the "B".
    static const QRegularExpression expression(QStringLiteral("\\s*[\\(\\[].*?[\\)\\]]"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &whiteSpaceRun()
{
    static const QRegularExpression expression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &variantWord()
{
    static const QRegularExpression expression(QStringLiteral(
        "\\b(edit|remix|cover|bootleg|flip|sped up|slowed|nightcore|mashup|karaoke|instrumental)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &editOrRemix()
{
    static const QRegularExpression expression(QStringLiteral("\\b(edit|remix)\\b"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

bool titleMatches(const QString &candidate, const QString &chart)
{
    const QString blank(QLatin1Char(' '));
    // The added blanks force whole words: "night drive" is found in "night drive live" but not in
    // "midnight drive".
    return candidate == chart || candidate.startsWith(chart + blank) || candidate.endsWith(blank + chart)
        || candidate.contains(blank + chart + blank);
}

} // namespace

QString normalizeChartTitle(const QString &title)
{
    QString normalized = title.toLower();
    normalized.remove(bracketedPart());
    normalized.replace(whiteSpaceRun(), QStringLiteral(" "));
    return normalized.trimmed();
}

QString chartArtistKey(const QString &artist)
{
    return artist.section(QLatin1Char('&'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed().toLower();
}

bool chartMatches(const Track &candidate, const Track &chart, const QString &artistKey, const QString &normalizedTitle)
{
    if (!titleMatches(normalizeChartTitle(candidate.title), normalizedTitle))
        return false;
    const QString candidateArtist = candidate.artist.toLower();
    // Empty texts are turned away first, because contains() is true for an empty argument and
    // would accept a stranger's song.
    if (artistKey.isEmpty() || candidateArtist.isEmpty()
        || !(artistKey.contains(candidateArtist) || candidateArtist.contains(artistKey)))
        return false;
    // Reads the raw title: "Song (Remix)" normalizes to "song" and has passed the title test by
    // now.
    if (candidate.title.toLower().contains(variantWord()) && !chart.title.toLower().contains(editOrRemix()))
        return false;
    return true;
}

Track withChartInfo(const Track &found, const Track &chart)
{
    Track merged;
    merged.id = found.id;
    merged.title = found.title;
    merged.artist = found.artist;
    merged.artistId = found.artistId;
    merged.duration = found.duration;
    merged.plays = found.plays;
    merged.genre = found.genre;
    merged.source = found.source;
    merged.uri = found.uri;
    // The two artwork sizes are chosen separately, so one may come from each track.
    merged.artwork = found.artwork.isEmpty() ? chart.artwork : found.artwork;
    merged.artworkLarge = found.artworkLarge.isEmpty() ? chart.artworkLarge : found.artworkLarge;
    merged.label = chart.label;
    merged.rankChange = chart.rankChange;
    merged.isNew = chart.isNew;
    return merged;
}
