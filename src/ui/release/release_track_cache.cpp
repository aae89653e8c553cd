/*
 * Finds track lists by key in a cache shared through the QML engine: of returns the engine's
 * direct child or creates one, which the engine then owns.
 */
#include "release_track_cache.h"

#include <QQmlEngine>

ReleaseTrackCache::ReleaseTrackCache(QObject *parent)
    : QObject(parent)
{
}

std::optional<QList<Track>> ReleaseTrackCache::find(const QString &key) const
{
    const auto found = m_tracks.constFind(key);
    if (found == m_tracks.constEnd())
        return std::nullopt;
    return *found;
}

ReleaseTrackCache &ReleaseTrackCache::of(QQmlEngine &engine)
{
    if (auto *cache = engine.findChild<ReleaseTrackCache *>(QString(), Qt::FindDirectChildrenOnly))
        return *cache;
    return *new ReleaseTrackCache(&engine);
}
