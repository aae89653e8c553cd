#include "host/taskbar_buttons.h"

void TaskbarButtons::setState(bool song, bool playing)
{
    m_song = song;
    m_playing = playing;
}

std::optional<QString> TaskbarButtons::commandName(qint64 buttonId) const
{
    switch (buttonId) {
    case PreviousId:
        return QStringLiteral("previous");
    case PlayPauseId:
        return m_playing ? QStringLiteral("pause") : QStringLiteral("play");
    case NextId:
        return QStringLiteral("next");
    default:
        return std::nullopt;
    }
}
