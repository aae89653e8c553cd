#include "platform/audio/audio_open_error.h"

AudioOpenError::AudioOpenError(const QString &message, const QString &filePath, Cause cause)
    : std::runtime_error(message.toStdString()), m_message(message), m_filePath(filePath), m_cause(cause)
{
}
