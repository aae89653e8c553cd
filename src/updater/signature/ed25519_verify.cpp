#include "updater/signature/ed25519_verify.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

struct DigestContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

bool ed25519Verify(const Ed25519PublicKey &publicKey, const QByteArray &message, const QByteArray &signature)
{
    if (publicKey.bytes.size() != 32)
        throw Ed25519ArgumentError("ed25519: bad publicKey length " + std::to_string(publicKey.bytes.size()));
    // The top three bits set means S >= 2^253: refused before OpenSSL is asked. OpenSSL refuses
    // it too, along with every other S of L or more and keys that are no point on the curve.
    if (signature.size() != 64 || (quint8(signature[63]) & 0xe0) != 0)
        return false;

    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey.bytes), size_t(publicKey.bytes.size())));
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    // Pure Ed25519 takes no digest of its own: the message goes in whole, in one call.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), bytesOf(signature), size_t(signature.size()), bytesOf(message),
                            size_t(message.size()))
        == 1;
}
