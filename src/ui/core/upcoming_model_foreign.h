#pragma once

#include "player/upcoming_model.h"

#include <QQmlEngine>

// The songs after the current one, as the Player keeps them: `player.upcoming`.
struct UpcomingModelForeign
{
    Q_GADGET
    QML_FOREIGN(UpcomingModel)
    QML_NAMED_ELEMENT(UpcomingModel)
    QML_UNCREATABLE("The upcoming songs come from the Player.")
};
