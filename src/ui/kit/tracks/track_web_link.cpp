#include "ui/kit/tracks/track_web_link.h"

#include <QUrl>

namespace {

const QLatin1String SpotifyTrackPrefix("spotify:track:");

QString encodedComponent(const QString &text)
{
    // Everything but the unreserved characters is escaped, so an id or a title cannot add a path
    // segment, a query or a fragment of its own.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString TrackWebLink::of(const Track &track)
{
    if (track.source == QLatin1String("spotify") && track.uri.startsWith(SpotifyTrackPrefix)) {
        return QLatin1String(SpotifyWebBase) + QLatin1String("/track/")
            + encodedComponent(track.uri.mid(SpotifyTrackPrefix.size()));
    }
    const QString query = encodedComponent((track.title + QLatin1Char(' ') + track.artist).trimmed());
    if (track.source == QLatin1String("audius"))
        return QLatin1String(AudiusWebBase) + QLatin1String("/search?query=") + query;
    return QLatin1String(SpotifyWebBase) + QLatin1String("/search/") + query;
}
