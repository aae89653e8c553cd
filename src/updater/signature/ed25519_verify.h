#pragma once

#include <QByteArray>

#include <stdexcept>

// The 32 bytes of an Ed25519 public key as the release key pair encodes it.
struct Ed25519PublicKey {
    QByteArray bytes;
};

// Thrown for a key that is not 32 bytes: a caller's mistake, not a bad signature.
class Ed25519ArgumentError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Pure Ed25519 (no context, no pre-hash) verification of `signature` over `message` by OpenSSL:
// true when the signature is valid. A signature that is not 64 bytes, or whose S is not below the
// group order, is refused, and so is every encoding OpenSSL refuses as not canonical.
bool ed25519Verify(const Ed25519PublicKey &publicKey, const QByteArray &message, const QByteArray &signature);
