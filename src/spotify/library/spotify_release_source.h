#pragma once

#include "core/records/collection.h"

#include <QList>
#include <QString>

#include <QCoroTask>

// What the release feed needs of the Spotify link: whether it can ask, and an artist's releases
// of one include group ("single" or "album"). The Spotify client fills it in.
class SpotifyReleaseSource
{
public:
    virtual ~SpotifyReleaseSource() = default;

    // Connected, or waiting while a token is held.
    virtual bool isLinked() const = 0;
    virtual QCoro::Task<QList<Collection>> artistReleases(QString artistId, QString includeGroup) = 0;
};
