#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QList>
#include <QPointer>

#include <QCoroTask>

class AppStore;
class ReleaseTrackCache;

// The songs of a release page's album or playlist. A Spotify playlist comes from the Spotify
// library's cache when it holds the songs (refreshed in the background), else from the service;
// everything else from the run's release cache, else by its source: Apple's lookup (each song
// labelled "New release"), Spotify's album, or Audius. Failures are the loaders' own, passed on.
class ReleaseTrackLoader
{
public:
    static inline const QString AppleLabel = QStringLiteral("New release");

    static bool isSpotifyPlaylist(const Collection &collection)
    {
        return collection.source == QLatin1String("spotify") && !collection.isAlbum;
    }

    static QCoro::Task<QList<Track>> load(QPointer<AppStore> store, QPointer<ReleaseTrackCache> cache, Collection collection);
};
