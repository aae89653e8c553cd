#pragma once

#include "app/bridge/bridge_player.h"

#include <QObject>

#include <functional>

class PlayerInterface;
class WindowBridge;

// Lets the window bridge drive the app's Player and report what it plays: the desktop's media
// buttons reach the Player, and every Player change sends the now-playing record to the host.
class PlayerBridgeAdapter : public QObject, public BridgePlayer
{
    Q_OBJECT
public:
    PlayerBridgeAdapter(PlayerInterface &player, WindowBridge &bridge, std::function<bool()> blocked, QObject *parent = nullptr);

    bool hasCurrentTrack() const override;
    State state() const override;
    QString title() const override;
    QString artist() const override;
    QString artwork() const override;
    QString artworkLarge() const override;

    void play() override;
    void pause() override;
    void next() override;
    void previous() override;

private:
    PlayerInterface &m_player;
};
