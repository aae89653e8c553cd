#pragma once

#include "player/player_interface.h"

#include <QQmlEngine>

// The Player as screens type it: `property PlayerInterface player: AppStore.player`.
struct PlayerInterfaceForeign
{
    Q_GADGET
    QML_FOREIGN(PlayerInterface)
    QML_NAMED_ELEMENT(PlayerInterface)
    QML_UNCREATABLE("The Player comes from the AppStore.")
};
