#pragma once

#include <QString>

#include <optional>

// The state of the window's three player buttons (previous, play or pause, next) and what a click
// on each means. Linux desktops have no thumbnail toolbar to put them on, so they are never
// attached; the state still answers the window channel and clicks still reach the app.
class TaskbarButtons
{
public:
    static constexpr int PreviousId = 0xE101;
    static constexpr int PlayPauseId = 0xE102;
    static constexpr int NextId = 0xE103;

    bool attached() const { return false; }
    bool hasSong() const { return m_song; }
    bool isPlaying() const { return m_playing; }

    void setState(bool song, bool playing);

    // The media-button name of a click on the button with this id, or none for any other id.
    std::optional<QString> commandName(qint64 buttonId) const;

private:
    bool m_song = false;
    bool m_playing = false;
};
