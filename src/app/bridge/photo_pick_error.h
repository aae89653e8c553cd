#pragma once

#include <QString>

#include <stdexcept>

// Choosing a photo failed: one finished sentence, shown by the screens unchanged.
class PhotoPickError : public std::runtime_error
{
public:
    explicit PhotoPickError(const QString &sentence);

    QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};
