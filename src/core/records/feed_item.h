#pragma once

#include "core/records/collection.h"
#include "core/records/followed_artist.h"
#include "core/records/track.h"

#include <QDateTime>

#include <boost/json/value.hpp>

#include <optional>

// One entry of the followed artists' release feed: a release (album or single) or a song, with the
// date it came out. At least one of release and track is present.
struct FeedItem
{
    FollowedArtist artist;
    QDateTime date;
    std::optional<Collection> release;
    std::optional<Track> track;

    // "r:" + release id, else "t:" + track id: what the seen marks store.
    QString entryId() const;

    boost::json::value toJson() const;
    // None unless the value is an object whose "artist" reads as a FollowedArtist and whose
    // "release" or "track" is an object.
    static std::optional<FeedItem> fromJson(const boost::json::value &json);
};
