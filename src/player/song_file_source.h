#pragma once

#include "core/records/track.h"

#include <QString>

#include <QCoroTask>

// Where the Player gets a local file for a song it plays itself (the song cache with its
// downloads). A failure is any exception; the Player turns it into its own sentence.
class SongFileSource
{
public:
    virtual ~SongFileSource() = default;

    // The path of the song's file on disk. With `redownload`, a cached copy is thrown away and
    // fetched again (it opened but would not play).
    virtual QCoro::Task<QString> songFile(Track track, bool redownload) = 0;
};
