#pragma once

#include <QString>

class Clock;

// player.log in the app data folder: one line per event of the hidden player, each starting with
// the local time of day. Kept small by cutting it to its newest part when it grows too large.
class PlayerLog
{
public:
    static constexpr qint64 TrimAboveBytes = 409600;
    static constexpr int KeepCharacters = 153600;
    // Text the page sends is cut to this length before it is written.
    static constexpr int PageTextCharacters = 500;

    static QString fileName() { return QStringLiteral("player.log"); }

    explicit PlayerLog(QString path);
    PlayerLog(QString path, Clock &clock);

    QString path() const { return m_path; }

    // Appends "HH:MM:SS.mmm  message". Never fails: a log that cannot be written is skipped.
    void log(const QString &message) const;

    // One line (CR and LF become blanks) of at most `maxCharacters`, with "…" where it was cut.
    static QString oneLine(const QString &text, int maxCharacters = PageTextCharacters);

private:
    void trimIfLarge() const;

    QString m_path;
    Clock &m_clock;
};
