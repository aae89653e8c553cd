#pragma once

#include <QString>

#include <stdexcept>

// An engine could not open a song file. The text is for logs; the Player shows its own sentence.
// The cause tells a file that cannot be played from an output that cannot play: only the first
// makes the Player fetch the song again.
class AudioOpenError : public std::runtime_error
{
public:
    enum class Cause { File, Output };

    AudioOpenError(const QString &message, const QString &filePath, Cause cause = Cause::File);

    QString message() const { return m_message; }
    QString filePath() const { return m_filePath; }
    Cause cause() const { return m_cause; }

private:
    QString m_message;
    QString m_filePath;
    Cause m_cause;
};
