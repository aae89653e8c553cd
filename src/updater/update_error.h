#pragma once

#include <QString>

#include <stdexcept>

// The updater's message exception: one finished sentence, shown on the updates card unchanged.
class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString &sentence);

    QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};
