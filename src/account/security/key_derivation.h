#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// The password hash of the app lock: PBKDF2 with HMAC-SHA256 (OpenSSL) over the UTF-8 bytes of the
// password as typed, and the comparison of two hashes in constant time.
class KeyDerivation
{
public:
    static constexpr int KeyLength = 32;
    static constexpr int SaltLength = 16;
    static constexpr qint64 DefaultIterations = 120000;
    // Counts a stored file may name; anything else is a damaged file, never a free or endless hash.
    static constexpr qint64 MinIterations = 1000;
    static constexpr qint64 MaxIterations = 10'000'000;

    // The derived key, or none when OpenSSL refuses (an iteration count below 1 among others).
    static std::optional<QByteArray> derive(const QByteArray &password, const QByteArray &salt, qint64 iterations,
                                            int length = KeyLength);

    // The same on a background worker, so 120000 rounds never hold up the UI thread. Throws
    // KeyDerivationError when the derivation fails. (Parameters by value: they outlive the caller.)
    static QCoro::Task<QByteArray> deriveInBackground(QString password, QByteArray salt, qint64 iterations);

    // Different lengths are unequal at once; equal lengths are compared over their whole length,
    // so the time taken says nothing about where two hashes differ.
    static bool constantTimeEquals(const QByteArray &left, const QByteArray &right);

    // Bytes from the secure random source; throws KeyDerivationError when it has none to give.
    static QByteArray randomBytes(int count);
};

class KeyDerivationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
