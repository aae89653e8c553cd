/*
 * Makes an Ed25519 key pair through OpenSSL's EVP calls, hands out the public half and signs with
 * the private one. The key and the contexts sit in unique_ptrs with OpenSSL's own free functions,
 * so they are released on the throwing paths too. Generating, reading and signing throw on
 * failure, while opensslVerify() answers false and works from the given public key alone.
 */
#include "support/updates/test_release_key.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
};

} // namespace

void TestReleaseKey::KeyFree::operator()(EVP_PKEY *key) const
{
    EVP_PKEY_free(key);
}

TestReleaseKey::TestReleaseKey()
{
    std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY *key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
        throw std::runtime_error("Ed25519 key generation failed");
    m_key.reset(key);
}

TestReleaseKey::~TestReleaseKey() = default;

QByteArray TestReleaseKey::publicKey() const
{
    QByteArray bytes(32, '\0');
    // The length goes in as the room in the buffer and comes back as the bytes written; a raw
    // Ed25519 public key is 32.
    size_t length = size_t(bytes.size());
    if (EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(bytes.data()), &length) != 1
        || length != 32) {
        throw std::runtime_error("Ed25519 public key not readable");
    }
    return bytes;
}

QString TestReleaseKey::publicKeyBase64() const
{
    return QString::fromLatin1(publicKey().toBase64());
}

QByteArray TestReleaseKey::sign(const QByteArray &message) const
{
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // The digest type is null because Ed25519 does its own hashing; the message goes in whole, in
    // one call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size())) != 1
        || length != 64) {
        throw std::runtime_error("Ed25519 signing failed");
    }
    return signature;
}

bool TestReleaseKey::opensslVerify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()), size_t(publicKey.size())));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a valid signature; comparing with 1 keeps a negative error result from passing
    // as true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size())) == 1;
}
