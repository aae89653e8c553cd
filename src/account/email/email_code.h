#pragma once

#include <QByteArray>
#include <QString>

// The six-digit code that proves an address, and the salted digest that is all the app keeps of it.
class EmailCode
{
public:
    static constexpr int SaltLength = 8;

    // 100000 plus a number drawn uniformly below 900000 from the secure random source. Throws
    // KeyDerivationError when the system has no random numbers to give.
    static QString make();
    // Standard Base64 of SHA-256 over the salt bytes followed by the UTF-8 bytes of the code.
    static QString digest(const QByteArray &salt, const QString &code);
};
