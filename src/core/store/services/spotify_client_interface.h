#pragma once

#include "core/records/track.h"
#include "core/store/services/spotify_release_source.h"

#include <QList>
#include <QObject>

// The user's Spotify library as the store uses it: the saved tracks that count as likes, whether
// the library has loaded, and the artists' releases for the feed. The SpotifyClient implements it.
class SpotifyClientInterface : public QObject, public SpotifyReleaseSource
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<Track> savedTracks() const = 0;
    virtual bool libraryReady() const = 0;

Q_SIGNALS:
    void changed();
};
