#include "core/auth/pkce.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
constexpr int AlphabetSize = sizeof(Alphabet) - 1;
// The largest multiple of 66 that fits a byte: bytes at or above it are drawn again, so every
// character is equally likely.
constexpr int AcceptBelow = 256 / AlphabetSize * AlphabetSize;

} // namespace

QString randomUrlSafeString(int length)
{
    QString result;
    result.reserve(length);
    std::array<unsigned char, 64> bytes{};
    while (result.size() < length) {
        if (RAND_bytes(bytes.data(), int(bytes.size())) != 1)
            throw std::runtime_error("The secure random source failed");
        for (unsigned char byte : bytes) {
            if (byte >= AcceptBelow)
                continue;
            result.append(QLatin1Char(Alphabet[byte % AlphabetSize]));
            if (result.size() == length)
                break;
        }
    }
    return result;
}

QString pkceChallenge(const QString &verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
