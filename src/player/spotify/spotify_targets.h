#pragma once

#include "core/records/track.h"
#include "core/time/clock.h"
#include "spotify/playback/spotify_device.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class Player;

// The Player's side of playing on Spotify: a Spotify song started in the web player or on the
// chosen Connect device, the two Spotify branches of the tick (position, end of song, pauses and
// resumes made elsewhere, the watchdog that restarts a silent web player), and moving playback to
// a Connect device and back. It belongs to the Player and reads and sets the Player's own state.
class SpotifyTargets
{
public:
    // Whole seconds without a page report (or since the start) before the web player restarts.
    static constexpr qint64 SilentSeconds = 8;
    static constexpr qint64 NearEndMs = 2500;
    // The web player stops at the start of a song once it has ended.
    static constexpr qint64 EndedBelowMs = 3000;
    static constexpr qint64 PausedElsewhereSeconds = 4;
    static constexpr qint64 PlayingDevicePollMs = 1000;
    static constexpr qint64 PausedDevicePollMs = 2000;
    static constexpr qint64 ToggleSettleMs = 3000;
    static constexpr qint64 FreshReportMs = 2500;
    static constexpr qint64 DeviceVolumeDelayMs = 350;

    explicit SpotifyTargets(Player &player);

    QCoro::Task<void> playSpotifyTrack(Track track, int generation);
    void spotifyPlayingTick();
    void spotifyPausedTick();
    QCoro::Task<void> restartStalledSpotifyPlayback();
    // Both never fail: problems go to the device message.
    QCoro::Task<bool> moveToConnectDevice(SpotifyDevice device);
    QCoro::Task<void> moveBackToThisComputer();

    // A chosen device takes the Player's volume 350 ms after the last change.
    void scheduleDeviceVolume();

    bool nearEnd() const { return m_nearEnd; }
    void clearNearEnd() { m_nearEnd = false; }
    // For the output picker; empty for none.
    QString deviceMessage() const { return m_deviceMessage; }

private:
    void pollDevice();
    void playingChanged();

    Player &m_player;
    bool m_nearEnd = false;
    qint64 m_lastDevicePollMs = 0;
    QString m_deviceMessage;
    Clock::TimerId m_deviceVolumeTimer = 0;
};
