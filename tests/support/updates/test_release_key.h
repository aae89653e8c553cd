#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

// An Ed25519 key pair made by OpenSSL for one test run, standing in for the maker's release key.
// The private half lives only in this process: no private key is ever kept in the repository.
class TestReleaseKey
{
public:
    TestReleaseKey();
    ~TestReleaseKey();

    TestReleaseKey(const TestReleaseKey &) = delete;
    TestReleaseKey &operator=(const TestReleaseKey &) = delete;

    QByteArray publicKey() const;
    // 44 characters of standard Base64, the form the app builds the key in.
    QString publicKeyBase64() const;
    // The 64-byte pure Ed25519 signature of `message`.
    QByteArray sign(const QByteArray &message) const;

    // OpenSSL's own verdict, the oracle the app's verifier is held against.
    static bool opensslVerify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

private:
    struct KeyFree {
        void operator()(EVP_PKEY *key) const;
    };
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
};
