#include "app/bridge/player_bridge_adapter.h"

#include "app/bridge/window_bridge.h"
#include "player/player_interface.h"

PlayerBridgeAdapter::PlayerBridgeAdapter(PlayerInterface &player, WindowBridge &bridge, std::function<bool()> blocked, QObject *parent)
    : QObject(parent)
    , m_player(player)
{
    bridge.connectPlayer(this, std::move(blocked));
    connect(&player, &PlayerInterface::changed, &bridge, &WindowBridge::publishNowPlaying);
    bridge.publishNowPlaying();
}

bool PlayerBridgeAdapter::hasCurrentTrack() const
{
    return m_player.hasCurrentTrack();
}

BridgePlayer::State PlayerBridgeAdapter::state() const
{
    switch (m_player.state()) {
    case PlayState::Idle:
        return State::Idle;
    case PlayState::Loading:
        return State::Loading;
    case PlayState::Playing:
        return State::Playing;
    case PlayState::Paused:
    case PlayState::Error:
        break;
    }
    // A song that failed is still the current song; it is just not playing.
    return State::Paused;
}

QString PlayerBridgeAdapter::title() const
{
    const auto track = m_player.currentTrack();
    return track ? track->title : QString();
}

QString PlayerBridgeAdapter::artist() const
{
    const auto track = m_player.currentTrack();
    return track ? track->artist : QString();
}

QString PlayerBridgeAdapter::artwork() const
{
    const auto track = m_player.currentTrack();
    return track ? track->artwork : QString();
}

QString PlayerBridgeAdapter::artworkLarge() const
{
    const auto track = m_player.currentTrack();
    return track ? track->artworkLarge : QString();
}

void PlayerBridgeAdapter::play()
{
    m_player.resume();
}

void PlayerBridgeAdapter::pause()
{
    m_player.pause();
}

void PlayerBridgeAdapter::next()
{
    m_player.next();
}

void PlayerBridgeAdapter::previous()
{
    m_player.previous();
}
