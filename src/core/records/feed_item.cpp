/*
 * Converts feed entries to and from JSON and derives their id. The nested artist, release and
 * track convert themselves; this code decides which of them must be present.
 */
#include "core/records/feed_item.h"

#include "core/records/json_fields.h"

using JsonFields::find;

QString FeedItem::entryId() const
{
    // The release wins when both are set, so an entry with release 7 and track 9 is "r:7".
    if (release)
        return QStringLiteral("r:") + release->id;
    return QStringLiteral("t:") + (track ? track->id : QString());
}

boost::json::value FeedItem::toJson() const
{
    boost::json::object json;
    json["artist"] = artist.toJson();
    json["date"] = date.toMSecsSinceEpoch();
    // An absent part gets no key at all, and fromJson() reads a missing key as absent.
    if (release)
        json["release"] = release->toJson();
    if (track)
        json["track"] = track->toJson();
    return json;
}

std::optional<FeedItem> FeedItem::fromJson(const boost::json::value &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto *artistJson = find(json, "artist");
    std::optional<FollowedArtist> artist = artistJson ? FollowedArtist::fromJson(*artistJson) : std::nullopt;
    if (!artist)
        return std::nullopt;
    const auto *release = find(json, "release");
    const auto *track = find(json, "track");
    // Collection::fromJson() accepts any value and would turn a null or a text into a blank
    // release, so the kind is checked here. One usable part is enough: a malformed release beside
    // a good track is dropped and the entry kept.
    const bool hasRelease = release && release->is_object();
    const bool hasTrack = track && track->is_object();
    if (!hasRelease && !hasTrack)
        return std::nullopt;
    FeedItem item;
    item.artist = *artist;
    item.date = QDateTime::fromMSecsSinceEpoch(JsonFields::integer(find(json, "date")));
    if (hasRelease)
        item.release = Collection::fromJson(*release);
    if (hasTrack)
        item.track = Track::fromJson(*track);
    return item;
}
