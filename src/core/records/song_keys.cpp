#include "core/records/song_keys.h"

#include "core/records/track.h"

#include <QRegularExpression>

QString primaryArtistKey(const QString &artistText)
{
    // Words need a blank on both sides ("Alphax Beta" is one artist); commas and ampersands split
    // anywhere.
    static const QRegularExpression separators(QStringLiteral(",|&| x | feat\\.? | ft\\.? | and "),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch first = separators.match(artistText);
    const QString primary = first.hasMatch() ? artistText.left(first.capturedStart()) : artistText;
    return primary.trimmed().toLower();
}

QString songKey(const Track &track)
{
    return track.title.trimmed().toLower() + QLatin1Char('|') + primaryArtistKey(track.artist);
}
