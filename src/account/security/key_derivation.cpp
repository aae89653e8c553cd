/*
 * Wraps OpenSSL's PBKDF2 and random generator in Qt types. derive does the work and reports
 * failure as none; deriveInBackground runs it on a worker thread and turns that none into an
 * exception.
 */
#include "account/security/key_derivation.h"

#include "core/auth/constant_time.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

std::optional<QByteArray> KeyDerivation::derive(const QByteArray &password, const QByteArray &salt, qint64 iterations,
                                                int length)
{
    // OpenSSL takes the count as an int, so a larger value is refused before the cast below could
    // change it. MinIterations and MaxIterations are not applied here; a caller reading a stored
    // count has to check them.
    if (iterations < 1 || iterations > std::numeric_limits<int>::max() || length < 1)
        return std::nullopt;
    QByteArray key(length, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                       reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                       int(iterations), EVP_sha256(), length,
                                       reinterpret_cast<unsigned char *>(key.data()));
    if (done != 1)
        return std::nullopt;
    return key;
}

QCoro::Task<QByteArray> KeyDerivation::deriveInBackground(QString password, QByteArray salt, qint64 iterations)
{
    const QByteArray bytes = password.toUtf8();
    // Named before awaiting: g++ 12 destroys the captures of a temporary too early.
    QFuture<std::optional<QByteArray>> deriving = QtConcurrent::run([bytes, salt, iterations] {
        return derive(bytes, salt, iterations);
    });
    // The caller's thread is free while the worker runs; the coroutine resumes with the result.
    std::optional<QByteArray> key = co_await deriving;
    if (!key)
        throw KeyDerivationError("Tallowen could not work on the password just now. Try again.");
    co_return *key;
}

bool KeyDerivation::constantTimeEquals(const QByteArray &left, const QByteArray &right)
{
    // The leading :: picks the free function. Without it the name would find this member, which
    // would call itself endlessly.
    return ::constantTimeEquals(left, right);
}

QByteArray KeyDerivation::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The buffer starts uninitialised, so a failed fill must throw instead of returning it. A
    // count of 0 gives an empty array without asking OpenSSL.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw KeyDerivationError("Tallowen could not get secure random numbers from the system. Try again.");
    return bytes;
}
