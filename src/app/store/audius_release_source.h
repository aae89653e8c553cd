#pragma once

#include "core/records/collection.h"
#include "core/records/track.h"

#include <QList>
#include <QString>

#include <QCoroTask>

// What the release feed needs of Audius: an artist's albums and playlists, and the artist's newest
// songs with the release date text of each (may be empty).
class AudiusReleaseSource
{
public:
    struct DatedTrack {
        Track track;
        QString releaseDate;
    };

    virtual ~AudiusReleaseSource() = default;

    virtual QCoro::Task<QList<Collection>> userCollections(QString userId) = 0;
    virtual QCoro::Task<QList<DatedTrack>> artistTracks(QString userId) = 0;
};
