/*
 * Builds the pill texts afresh on each read from the track and the player's present output. Both
 * setters and the player's outputChanged lead to the same changed signal, which makes bound views
 * read the list again. pills collects the device names, and pillsFor decides on order and
 * omissions without touching the player.
 */
#include "ui/nowplaying/now_playing_pills.h"

#include "player/player_interface.h"
#include "ui/kit/text/text_formats.h"

PlayerInterface *NowPlayingPills::player() const
{
    return m_player;
}

void NowPlayingPills::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // Otherwise the former player would go on triggering changed. On the first call the connection
    // is empty and this does nothing.
    disconnect(m_outputConnection);
    m_player = player;
    if (player)
        m_outputConnection = connect(player, &PlayerInterface::outputChanged, this, &NowPlayingPills::changed);
    Q_EMIT changed();
}

void NowPlayingPills::setTrack(const Track &track)
{
    if (track == m_track)
        return;
    m_track = track;
    Q_EMIT changed();
}

QStringList NowPlayingPills::pills() const
{
    std::optional<QString> device;
    std::optional<QString> output;
    // The QPointer turns null when the player is destroyed; the track's own pills remain.
    if (m_player) {
        if (const auto connect = m_player->connectDevice())
            device = connect->name;
        if (const auto local = m_player->localOutput())
            output = local->name;
    }
    return pillsFor(m_track, device, output);
}

QStringList NowPlayingPills::pillsFor(const Track &track, const std::optional<QString> &connectDevice,
                                      const std::optional<QString> &localOutput)
{
    QStringList pills;
    if (connectDevice)
        pills << QStringLiteral("Playing on ") + *connectDevice;
    else if (localOutput)
        pills << QStringLiteral("On ") + *localOutput;
    if (!track.label.isEmpty())
        pills << track.label;
    if (!track.genre.isEmpty())
        pills << track.genre;
    // A count of zero gives no pill, and neither does a zero duration below.
    if (track.plays > 0)
        pills << TextFormats::abbreviatedCount(track.plays) + QStringLiteral(" plays");
    if (track.duration > 0)
        pills << TextFormats::formatTrackTime(track.duration);
    return pills;
}
