#pragma once

#include <QString>

#include <stdexcept>

// The browser could not be asked to open a page; carries the sentence for the user.
class BrowserOpenError : public std::runtime_error
{
public:
    explicit BrowserOpenError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
