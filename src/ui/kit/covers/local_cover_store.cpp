/*
 * Hands out a new key for each stored picture and looks the bytes up again, with one mutex over
 * both the counter and the map.
 */
#include "ui/kit/covers/local_cover_store.h"

QString LocalCoverStore::registerCover(const QString &playlistId, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    ++m_counter;
    const QString key = QLatin1String(KeyPrefix) + playlistId + QLatin1Char('/') + QString::number(m_counter);
    m_covers.insert(key, bytes);
    return key;
}

std::optional<QByteArray> LocalCoverStore::bytesFor(const QString &address) const
{
    if (!isKey(address))
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    const auto found = m_covers.constFind(address);
    if (found == m_covers.constEnd())
        return std::nullopt;
    // The returned copy shares its data by reference count and is made before the lock is
    // released.
    return *found;
}

bool LocalCoverStore::isKey(const QString &address)
{
    return address.startsWith(QLatin1String(KeyPrefix));
}
