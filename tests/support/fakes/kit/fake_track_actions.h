/*
 * Lets tests drive track rows and menus without a real store or player. A test arranges the public
 * fields, lets the UI act, then compares `calls`, which keeps the order of the actions. Playback
 * actions are only logged: `current` and `playing` keep what the test gave them.
 */
#pragma once

#include "ui/kit/tracks/track_actions.h"

#include <QSet>
#include <QStringList>

#include <stdexcept>

// The app's store and player as the kit's rows and menus see them: records every call as a short
// line ("next:<id>", "hidden:<id>:1") and keeps likes, hidden songs and the current song.
class FakeTrackActions : public TrackActions
{
public:
    bool isLiked(const Track &track) const override { return liked.contains(track.id); }
    void toggleLike(const Track &track) override
    {
        // remove() reports whether the id was there, so one call both tests and unlikes. The
        // logged line is the same in both directions; `liked` tells which it was.
        if (!liked.remove(track.id))
            liked.insert(track.id);
        calls << QStringLiteral("like:") + track.id;
    }
    void setSongHidden(const Track &track, bool isHidden) override
    {
        if (isHidden)
            hidden.insert(track.id);
        else
            hidden.remove(track.id);
        // The bool is written as a number: showing song 7 again logs "hidden:7:0".
        calls << QStringLiteral("hidden:%1:%2").arg(track.id).arg(isHidden);
    }
    bool hasCurrentTrack() const override { return !current.isEmpty(); }
    bool isCurrentTrack(const Track &track) const override { return track.id == current; }
    bool isPlaying() const override { return playing; }
    void togglePlay() override { calls << QStringLiteral("toggle"); }
    void play(const Track &track, const QList<Track> &queue, int index) override
    {
        // Only the size of the queue is logged: song 7 at index 0 of three gives "play:7:3:0".
        calls << QStringLiteral("play:%1:%2:%3").arg(track.id).arg(queue.size()).arg(index);
    }
    void playNext(const Track &track) override { calls << QStringLiteral("next:") + track.id; }
    void addToQueue(const Track &track) override { calls << QStringLiteral("queue:") + track.id; }
    QCoro::Task<void> startSongRadio(const Track &track) override
    {
        calls << QStringLiteral("radio:") + track.id;
        co_return;
    }
    QList<Collection> editablePlaylists() const override { return playlists; }
    QCoro::Task<void> addToPlaylist(const QString &playlistId, const Track &track) override
    {
        // Logged before the failure, so a refused addition shows up too. The exception travels in
        // the task and reaches the caller when it awaits.
        calls << QStringLiteral("add:%1:%2").arg(playlistId, track.id);
        if (!addFailure.isEmpty())
            throw std::runtime_error(addFailure.toStdString());
        co_return;
    }

    QSet<QString> liked;
    QSet<QString> hidden;
    QString current;
    bool playing = false;
    QStringList calls;
    QList<Collection> playlists;
    QString addFailure;
};
