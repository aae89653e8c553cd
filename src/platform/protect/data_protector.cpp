/*
 * Finds or makes the key and seals and opens blobs with it through OpenSSL. `open` gathers the
 * candidate keys from the key file and the keyring and builds the protector; `protect` then seals
 * with the first key, while `unprotect` tries them in order. Paths noted through `withhold` and
 * the number of keys held decide what `shortfall` reports, and `startAfresh` resets both.
 */
#include "platform/protect/data_protector.h"

#include "platform/protect/key_file.h"
#include "platform/protect/keyring_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

// Frees the context on every early return. `ctx` is null when the allocation fails, so users check
// it before the first call.
struct CipherContext {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

// An empty result means the random generator failed; callers must check for it before storing the
// key.
QByteArray randomKey()
{
    QByteArray key(DataProtector::KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
        return {};
    return key;
}

auto *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

auto *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Needs a blob that passed `isBlob` and a key of KeySize bytes, since neither is checked again
// here. With a 16-byte header and a 16-byte tag, a 42-byte blob holds 42 - 16 - 16 = 10 bytes of
// ciphertext.
std::optional<QByteArray> openWithKey(const QByteArray &key, const QByteArray &blob, const QByteArray &associated)
{
    constexpr int headerSize = DataProtector::MagicSize + DataProtector::NonceSize;
    const int cipherSize = int(blob.size()) - headerSize - DataProtector::TagSize;
    CipherContext cipher;
    if (!cipher.ctx)
        return std::nullopt;
    const auto *nonce = bytes(blob) + DataProtector::MagicSize;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded, because the nonce is read at the length set before.
    if (EVP_DecryptInit_ex(cipher.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_GCM_SET_IVLEN, DataProtector::NonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(cipher.ctx, nullptr, nullptr, bytes(key), nonce) != 1)
        return std::nullopt;
    int written = 0;
    // A null output buffer marks these bytes as associated data: they count towards the tag but
    // yield no plaintext. They must go in before the ciphertext and equal what `protect` was
    // given.
    if (!associated.isEmpty()
        && EVP_DecryptUpdate(cipher.ctx, nullptr, &written, bytes(associated), int(associated.size())) != 1)
        return std::nullopt;
    // An empty ciphertext still gets one byte of buffer, so the final call has a real address; the
    // resize at the end cuts it back to 0.
    QByteArray plain(qMax(cipherSize, 1), Qt::Uninitialized);
    int total = 0;
    if (cipherSize > 0) {
        if (EVP_DecryptUpdate(cipher.ctx, bytes(plain), &written, bytes(blob) + headerSize, cipherSize) != 1)
            return std::nullopt;
        total = written;
    }
    QByteArray tag = blob.right(DataProtector::TagSize);
    // The final call compares the tag. Until it succeeds the decrypted bytes are unverified, so on
    // failure they are dropped with `plain`.
    if (EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_GCM_SET_TAG, DataProtector::TagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(cipher.ctx, bytes(plain) + total, &written) != 1)
        return std::nullopt;
    plain.resize(total + written);
    return plain;
}

} // namespace

DataProtector::Options DataProtector::defaultOptions()
{
    Options options;
    // An unset variable reads as an empty string, which differs from "off", so the keyring is used
    // by default.
    options.useKeyring = qEnvironmentVariable("TALLOWEN_KEYRING").compare(QLatin1String("off"), Qt::CaseInsensitive) != 0;
    return options;
}

QCoro::Task<std::shared_ptr<DataProtector>> DataProtector::open(Options options)
{
    const KeyFile keyFile(options.keyFolder);
    // Read even when the keyring is used, because earlier files may have been sealed with the key
    // kept here.
    const std::optional<QByteArray> fileKey = keyFile.read();

    const std::shared_ptr<const Keyring> keyring = options.keyring
        ? options.keyring
        : std::make_shared<const KeyringKey>(options.keyringTimeoutMs);
    // This status stands when the keyring is switched off; `partial` then stays false because it
    // also requires `useKeyring`.
    Keyring::Lookup ring{Keyring::Status::NoService, {}};
    if (options.useKeyring)
        ring = co_await keyring->read();

    std::vector<QByteArray> keys;
    // The keyring's key goes first and so seals new files; a differing file key follows and only
    // opens old ones. Equal keys are held once, which spares a second useless attempt.
    if (ring.status == Keyring::Status::Found)
        keys.push_back(ring.key);
    if (fileKey && (keys.empty() || keys.front() != *fileKey))
        keys.push_back(*fileKey);
    // Only a running keyring that says it has no entry has no key: a missing service, a locked
    // keyring and one that did not answer may hold the key of files written earlier.
    const bool partial = options.useKeyring && ring.status != Keyring::Status::Found
                         && ring.status != Keyring::Status::NoSuchItem;

    // A new key would open none of the sealed files, which would then look damaged and be moved
    // aside: with sealed files about, the run rather goes without a key.
    if (keys.empty() && !hasSealedFiles(options.sealedFolder)) {
        const QByteArray fresh = randomKey();
        if (!fresh.isEmpty()) {
            bool stored = false;
            if (options.useKeyring && ring.status == Keyring::Status::NoSuchItem)
                stored = co_await keyring->write(fresh);
            if (stored) {
                keys.push_back(fresh);
            } else if (const auto kept = keyFile.create(fresh)) {
                // `create` may return a key that another start stored first, so its result is used
                // and not `fresh`.
                keys.push_back(*kept);
            }
        }
    }
    co_return std::make_shared<DataProtector>(std::move(keys), partial);
}

bool DataProtector::hasSealedFiles(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Hidden and system files are listed too, so a sealed file with a dot name still prevents a
    // new key.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : files) {
        // The smallest blob, sealed from empty data, has 4 + 12 + 16 = 32 bytes; anything shorter
        // is passed over unopened.
        if (info.size() < MagicSize + NonceSize + TagSize)
            continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly) && file.read(MagicSize) == QByteArray(Magic, MagicSize))
            return true;
    }
    return false;
}

DataProtector::Shortfall DataProtector::shortfall() const
{
    // A missing key outranks withheld files, as it affects all protected data and not just some of
    // it.
    if (m_keys.empty())
        return Shortfall::NoKey;
    return m_withheld.isEmpty() ? Shortfall::None : Shortfall::Withheld;
}

QString DataProtector::shortfallText() const
{
    switch (shortfall()) {
    case Shortfall::None:
        return {};
    case Shortfall::NoKey:
        return QStringLiteral("Tallowen can\u2019t open your saved data: the key to it isn\u2019t available right now, "
                              "so nothing is read or saved this time. Unlock your keyring and start Tallowen again.");
    case Shortfall::Withheld:
        return QStringLiteral("Some of your saved data stays locked because your keyring didn\u2019t answer. It is "
                              "kept as it is; unlock your keyring and start Tallowen again to use it.");
    }
    return {};
}

bool DataProtector::startAfresh(const QString &keyFolder)
{
    m_withheld.clear();
    m_partial = false;
    // Keys already held stay in use; only a run without one goes on to make a key file.
    if (!m_keys.empty())
        return true;
    const QByteArray fresh = randomKey();
    if (fresh.isEmpty())
        return false;
    const std::optional<QByteArray> kept = KeyFile(keyFolder).create(fresh);
    if (!kept || kept->size() != KeySize)
        return false;
    m_keys.push_back(*kept);
    return true;
}

// Keys of another size are dropped, since OpenSSL reads 32 bytes from the pointer without knowing
// its length. The order of the rest is kept, so the first valid key does the sealing.
DataProtector::DataProtector(std::vector<QByteArray> keys, bool partial)
    : m_partial(partial)
{
    for (auto &key : keys) {
        if (key.size() == KeySize)
            m_keys.push_back(std::move(key));
    }
}

bool DataProtector::isBlob(const QByteArray &bytes)
{
    // The size is compared first, which keeps `memcmp` from reading past a short array.
    return bytes.size() >= MagicSize + NonceSize + TagSize && std::memcmp(bytes.constData(), Magic, MagicSize) == 0;
}

std::optional<QByteArray> DataProtector::protect(const QByteArray &plain, const QByteArray &associated) const
{
    if (m_keys.empty())
        return std::nullopt;
    const QByteArray &key = m_keys.front();
    // GCM adds no padding, so the size is known beforehand. Ten bytes of plaintext make 42: magic
    // at 0, nonce at 4, ciphertext at 16 and tag at 26.
    QByteArray blob(MagicSize + NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    std::memcpy(blob.data(), Magic, MagicSize);
    unsigned char *nonce = bytes(blob) + MagicSize;
    // A fresh nonce for every write: GCM must never see one twice under a key.
    if (RAND_bytes(nonce, NonceSize) != 1)
        return std::nullopt;

    CipherContext cipher;
    if (!cipher.ctx)
        return std::nullopt;
    int written = 0;
    if (EVP_EncryptInit_ex(cipher.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(cipher.ctx, nullptr, nullptr, bytes(key), nonce) != 1)
        return std::nullopt;
    if (!associated.isEmpty()
        && EVP_EncryptUpdate(cipher.ctx, nullptr, &written, bytes(associated), int(associated.size())) != 1)
        return std::nullopt;
    unsigned char *out = bytes(blob) + MagicSize + NonceSize;
    int total = 0;
    if (!plain.isEmpty()) {
        if (EVP_EncryptUpdate(cipher.ctx, out, &written, bytes(plain), int(plain.size())) != 1)
            return std::nullopt;
        total = written;
    }
    // GCM has no bytes left to write here, but the tag can be fetched only after this call.
    if (EVP_EncryptFinal_ex(cipher.ctx, out + total, &written) != 1)
        return std::nullopt;
    total += written;
    if (total != plain.size()
        || EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_GCM_GET_TAG, TagSize, out + total) != 1)
        return std::nullopt;
    return blob;
}

std::optional<QByteArray> DataProtector::unprotect(const QByteArray &blob, const QByteArray &associated) const
{
    if (!isBlob(blob))
        return std::nullopt;
    // A wrong key shows as a failed tag check, which simply moves on to the next key.
    for (const QByteArray &key : m_keys) {
        if (auto plain = openWithKey(key, blob, associated))
            return plain;
    }
    return std::nullopt;
}
