#include "player/play_state.h"

QString playStateText(PlayState state)
{
    switch (state) {
    case PlayState::Idle:
        return QStringLiteral("PlayState.idle");
    case PlayState::Loading:
        return QStringLiteral("PlayState.loading");
    case PlayState::Playing:
        return QStringLiteral("PlayState.playing");
    case PlayState::Paused:
        return QStringLiteral("PlayState.paused");
    case PlayState::Error:
        return QStringLiteral("PlayState.error");
    }
    return QStringLiteral("PlayState.idle");
}
