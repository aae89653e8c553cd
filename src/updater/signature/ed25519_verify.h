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

// Pure Ed25519 (no context, no pre-hash) verification of `signature` over `message`: true when
// the signature is valid. Checks [S]B = R + [k]A without the cofactor; R is compared as bytes,
// never decoded. Runs in variable time: key, message and signature are all public.
bool ed25519Verify(const Ed25519PublicKey &publicKey, const QByteArray &message, const QByteArray &signature);
