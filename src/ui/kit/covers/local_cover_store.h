#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

// Picture bytes that exist only in memory, such as a playlist cover the user has just uploaded,
// under keys "tallowen-cover:<playlist id>/<counter>". Such a key stands wherever a cover address
// goes until the service's own address replaces it. Nothing is ever removed; a restart empties it.
// The kit's context holds the store its cover loader reads.
class LocalCoverStore
{
public:
    static constexpr const char *KeyPrefix = "tallowen-cover:";

    // A fresh key for every upload: the counter is shared by all playlists.
    QString registerCover(const QString &playlistId, const QByteArray &bytes);
    // The bytes under a key; nothing for any text that is no key (without a lookup) or unknown.
    std::optional<QByteArray> bytesFor(const QString &address) const;

    static bool isKey(const QString &address);

private:
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_covers;
    quint64 m_counter = 0;
};
