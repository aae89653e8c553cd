/*
 * Hashes a file with OpenSSL on a Qt Concurrent worker while the calling coroutine waits; a
 * failure comes back as an empty optional and becomes an exception after the wait.
 */
#include "updater/download/file_sha256.h"

#include <QFile>
#include <QtConcurrent>

#include <QCoroFuture>

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Lets unique_ptr release the context on each early return of digestOf().
struct DigestContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// An empty file is no failure: the first read returns 0 and the digest of no bytes is the result.
std::optional<QString> digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        // A read error is kept apart from the end of the file, or a half-read file would yield a
        // plausible digest.
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), size_t(n)) != 1)
            return std::nullopt;
    }
    unsigned char digest[32];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 32)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 32).toHex());
}

} // namespace

QCoro::Task<QString> sha256OfFile(QString path)
{
    // Named before awaiting: a lambda inside the co_await expression loses its captures early.
    QFuture<std::optional<QString>> future = QtConcurrent::run([path] { return digestOf(path); });
    const std::optional<QString> digest = co_await future;
    if (!digest)
        throw std::runtime_error("cannot read " + path.toStdString());
    co_return *digest;
}
