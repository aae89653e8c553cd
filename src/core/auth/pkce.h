#pragma once

#include <QString>

// n characters, each drawn uniformly by the secure random source from the 66 unreserved URL
// characters "A-Z a-z 0-9 - . _ ~".
QString randomUrlSafeString(int length);

// The S256 challenge of a PKCE verifier: SHA-256 of its ASCII bytes in URL-safe Base64 without "=".
QString pkceChallenge(const QString &verifier);
