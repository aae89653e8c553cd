#pragma once

#include <QString>

#include <stdexcept>

// An engine could not open a song file. The text is for logs; the Player shows its own sentence.
class AudioOpenError : public std::runtime_error
{
public:
    AudioOpenError(const QString &message, const QString &filePath);

    QString message() const { return m_message; }
    QString filePath() const { return m_filePath; }

private:
    QString m_message;
    QString m_filePath;
};
