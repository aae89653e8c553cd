#pragma once

#include <QString>

#include <stdexcept>

// A failed e-mail code step, carrying the finished sentence the code screens show.
class EmailCodeError : public std::runtime_error
{
public:
    explicit EmailCodeError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
