#pragma once

#include <QString>

// What the window bridge needs of the player: the now-playing state it reports to the host and
// the transport steps the desktop's media buttons take.
class BridgePlayer
{
public:
    enum class State { Idle, Loading, Playing, Paused };

    virtual ~BridgePlayer() = default;

    virtual bool hasCurrentTrack() const = 0;
    virtual State state() const = 0;
    // Of the current track; empty when there is none.
    virtual QString title() const = 0;
    virtual QString artist() const = 0;
    virtual QString artwork() const = 0;
    virtual QString artworkLarge() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
};
