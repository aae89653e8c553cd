#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QList>
#include <QString>

#include <QCoroTask>

// What the track rows and the track menu ask of the app's store and player. The app's state
// implements it and hands it to `KitTracks`; the kit reads nothing else of the app.
class TrackActions
{
public:
    virtual ~TrackActions() = default;

    // Store
    virtual bool isLiked(const Track &track) const = 0;
    virtual void toggleLike(const Track &track) = 0;
    virtual void setSongHidden(const Track &track, bool hidden) = 0;

    // Player
    virtual bool hasCurrentTrack() const = 0;
    virtual bool isCurrentTrack(const Track &track) const = 0;
    virtual bool isPlaying() const = 0;
    virtual void togglePlay() = 0;
    virtual void play(const Track &track, const QList<Track> &queue, int index) = 0;
    virtual void playNext(const Track &track) = 0;
    virtual void addToQueue(const Track &track) = 0;

    // Services
    virtual QCoro::Task<void> startSongRadio(const Track &track) = 0;
    // The user's own Spotify playlists a song can be added to.
    virtual QList<Collection> editablePlaylists() const = 0;
    // Adds the song to one of the user's Spotify playlists; fails with a finished sentence.
    virtual QCoro::Task<void> addToPlaylist(const QString &playlistId, const Track &track) = 0;
};
