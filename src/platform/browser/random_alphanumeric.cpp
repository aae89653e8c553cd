/*
 * Fetches random bytes from OpenSSL in blocks of 64 and turns those that pass a bias check into
 * letters and digits.
 */
#include "platform/browser/random_alphanumeric.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

QString randomAlphanumeric(int length)
{
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr unsigned AlphabetSize = sizeof(Alphabet) - 1; // 62
    // Bytes of 248 and above are dropped so that every character is equally likely (248 = 4 * 62).
    static constexpr unsigned Limit = 256 - 256 % AlphabetSize;

    QString result;
    result.reserve(length);
    std::array<unsigned char, 64> bytes{};
    while (result.size() < length) {
        // A failing source throws, so no caller receives a short or predictable string.
        if (RAND_bytes(bytes.data(), int(bytes.size())) != 1)
            throw std::runtime_error("The secure random source failed.");
        for (unsigned char byte : bytes) {
            // 247 % 62 is 61, the final '9'. Letting 248 to 255 through would give 'a' to 'h' a
            // fifth byte value each, where the other characters have four.
            if (byte >= Limit)
                continue;
            result.append(QLatin1Char(Alphabet[byte % AlphabetSize]));
            if (result.size() == length)
                break;
        }
    }
    return result;
}
