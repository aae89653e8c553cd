#pragma once

#include "player/play_state.h"

#include <QObject>
#include <QQmlEngine>

// The Player's states by name in QML: `player.state === PlayState.Playing`.
class PlayStateForeign : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayState)
    QML_UNCREATABLE("PlayState only names the Player's states.")
    QML_EXTENDED_NAMESPACE(PlayStates)
};
