#pragma once

#include "core/records/listen_event.h"
#include "support/manual_clock.h"
#include "player/player.h"
#include "support/playback/fake_audio_engine.h"
#include "support/playback/fake_song_files.h"
#include "support/playback/fake_spotify_playback.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// A Player with a fake engine, fake song files and fake Spotify playback on a ManualClock. It
// records every listen report and, as "state|message", every change notification.
struct PlayerRig {
    ManualClock clock;
    FakeSpotifyPlayback spotify;
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<FakeSongFiles::State> files;
    std::unique_ptr<Player> player;
    QList<ListenEvent> listens;
    QStringList notes;

    explicit PlayerRig(double volume = 0.8);

    // "Song <id>" by "Artist <id>"; a Spotify song gets a URI.
    static Track song(const QString &id, const QString &source = QStringLiteral("audius"), qint64 seconds = 180);
    static QList<Track> songs(const QStringList &ids);

    void play(const Track &track, std::optional<QList<Track>> queue = std::nullopt, std::optional<int> index = std::nullopt);
    // Plays and lets the start check pass: the song plays and the ticker runs.
    void start(const Track &track, std::optional<QList<Track>> queue = std::nullopt, std::optional<int> index = std::nullopt);

    QString current() const { return player->currentTrackId(); }
    QStringList queueIds() const;
    // The levels of the engine's setVolume calls from call `from` on.
    QList<double> levelsSince(int from) const;
    int callCount() const { return int(engine->calls().size()); }
};
