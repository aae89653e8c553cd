#include "account/email/email_code.h"

#include "account/security/key_derivation.h"

#include <QCryptographicHash>

#include <cstring>

QString EmailCode::make()
{
    constexpr quint32 range = 900000;
    // Draws at or above the last whole multiple of the range are drawn again, so every code is
    // equally likely.
    constexpr quint32 limit = quint32((quint64(1) << 32) / range * range);
    for (;;) {
        const QByteArray bytes = KeyDerivation::randomBytes(sizeof(quint32));
        quint32 draw = 0;
        std::memcpy(&draw, bytes.constData(), sizeof draw);
        if (draw < limit)
            return QString::number(100000 + draw % range);
    }
}

QString EmailCode::digest(const QByteArray &salt, const QString &code)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(code.toUtf8());
    return QString::fromLatin1(hash.result().toBase64());
}
