#pragma once

#include <QString>

#include <stdexcept>

// A failure of the account session with the finished sentence the screens show unchanged.
class AccountError : public std::runtime_error
{
public:
    explicit AccountError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};
