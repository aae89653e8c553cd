#include "core/net/http_error.h"

HttpError::HttpError(Kind kind, const QString &message, const QString &userMessage, const QUrl &url, int status)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_userMessage(userMessage)
    , m_url(url)
    , m_status(status)
{
}
