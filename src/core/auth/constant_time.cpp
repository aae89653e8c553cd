#include "core/auth/constant_time.h"

#include <openssl/crypto.h>

bool constantTimeEquals(const QByteArray &left, const QByteArray &right)
{
    if (left.size() != right.size())
        return false;
    // OpenSSL's comparison ORs the XOR of every byte pair into one accumulator.
    return CRYPTO_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

bool constantTimeEquals(const QString &left, const QString &right)
{
    return constantTimeEquals(left.toUtf8(), right.toUtf8());
}
