#pragma once

#include "core/records/track.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QQmlEngine;

// The songs of the albums and playlists outside the user's Spotify playlists (Audius playlists,
// Apple's new releases, Spotify albums), read once and kept for the run under source + ":" + id.
// Never pruned or refreshed; a failed read keeps nothing, so the next visit reads again. The
// user's Spotify playlists live in the Spotify library's own cache instead.
class ReleaseTrackCache : public QObject
{
    Q_OBJECT
public:
    explicit ReleaseTrackCache(QObject *parent = nullptr);

    static QString keyOf(const QString &source, const QString &id) { return source + QLatin1Char(':') + id; }

    std::optional<QList<Track>> find(const QString &key) const;
    void keep(const QString &key, const QList<Track> &tracks) { m_tracks.insert(key, tracks); }

    // The engine's cache, made on first use and gone with the engine.
    static ReleaseTrackCache &of(QQmlEngine &engine);

private:
    QHash<QString, QList<Track>> m_tracks;
};
