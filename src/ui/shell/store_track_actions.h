#pragma once

#include "ui/kit/tracks/track_actions.h"

#include <QPointer>

class AppStore;
class PlayerInterface;
class SpotifyClientInterface;

// The song rows' and the song menu's way into the app: likes and hidden songs through the store,
// playing and the queue through the Player, playlists through the Spotify library.
class StoreTrackActions : public TrackActions
{
public:
    explicit StoreTrackActions(AppStore &store);

    bool isLiked(const Track &track) const override;
    void toggleLike(const Track &track) override;
    void setSongHidden(const Track &track, bool hidden) override;

    bool hasCurrentTrack() const override;
    bool isCurrentTrack(const Track &track) const override;
    bool isPlaying() const override;
    void togglePlay() override;
    void play(const Track &track, const QList<Track> &queue, int index) override;
    void playNext(const Track &track) override;
    void addToQueue(const Track &track) override;

    QCoro::Task<void> startSongRadio(const Track &track) override;
    QList<Collection> editablePlaylists() const override;
    QCoro::Task<void> addToPlaylist(const QString &playlistId, const Track &track) override;

private:
    PlayerInterface *player() const;
    SpotifyClientInterface *spotify() const;

    QPointer<AppStore> m_store;
};
