#pragma once

#include <QObject>
#include <QString>

namespace PlayStates {
Q_NAMESPACE

// What the player is doing, in the order the screens and the stored text form rely on.
enum class PlayState { Idle, Loading, Playing, Paused, Error };
Q_ENUM_NS(PlayState)

} // namespace PlayStates

using PlayState = PlayStates::PlayState;

// "PlayState.idle", "PlayState.loading", ...
QString playStateText(PlayState state);
