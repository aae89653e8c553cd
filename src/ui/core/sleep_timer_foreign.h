#pragma once

#include "player/sleep/sleep_timer.h"

#include <QQmlEngine>

// The Player's sleep timer: `player.sleepTimer`.
struct SleepTimerForeign
{
    Q_GADGET
    QML_FOREIGN(SleepTimer)
    QML_NAMED_ELEMENT(SleepTimer)
    QML_UNCREATABLE("The sleep timer comes from the Player.")
};
