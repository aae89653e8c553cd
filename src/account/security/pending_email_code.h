#pragma once

#include <QByteArray>
#include <QString>

// The last e-mail code sent and not yet used up. Memory only: the code itself is never kept, just
// a salted digest of it.
struct PendingEmailCode {
    QString address; // trimmed, lower-cased
    QString hash;    // standard Base64 of SHA-256(salt + UTF-8 code)
    QByteArray salt; // 8 bytes
    qint64 createdAtMs = 0;
    int tries = 0;
};
