/*
 * Writes a track to a JSON object and reads it back. Some fields are left out of the object in
 * their default state and filled in again on reading, so toJson and fromJson must change together.
 * A reloaded track loses its label, rank change and new mark, so it may differ under == while
 * sameSong still holds.
 */
#include "core/records/track.h"

#include "core/records/json_fields.h"

using JsonFields::find;
using JsonFields::string;

boost::json::value Track::toJson() const
{
    boost::json::object json;
    json["id"] = string(id);
    json["title"] = string(title);
    json["artist"] = string(artist);
    json["artistId"] = string(artistId);
    json["artwork"] = string(artwork);
    json["artworkLarge"] = string(artworkLarge);
    json["duration"] = duration;
    json["plays"] = plays;
    json["genre"] = string(genre);
    // A missing "source" means "audius", which fromJson uses as its fallback; "spotify" or "chart"
    // is written out.
    if (source != QLatin1String("audius"))
        json["source"] = string(source);
    if (!uri.isEmpty())
        json["uri"] = string(uri);
    return json;
}

Track Track::fromJson(const boost::json::value &json)
{
    Track track;
    // Numbers are accepted as text, so an id of 42 reads as "42".
    track.id = JsonFields::text(find(json, "id"));
    track.title = JsonFields::text(find(json, "title"));
    track.artist = JsonFields::text(find(json, "artist"));
    track.artistId = JsonFields::text(find(json, "artistId"));
    track.artwork = JsonFields::text(find(json, "artwork"));
    track.artworkLarge = JsonFields::text(find(json, "artworkLarge"));
    track.duration = JsonFields::integer(find(json, "duration"));
    track.plays = JsonFields::integer(find(json, "plays"));
    track.genre = JsonFields::text(find(json, "genre"));
    track.source = JsonFields::text(find(json, "source"), QStringLiteral("audius"));
    track.uri = JsonFields::text(find(json, "uri"));
    return track;
}
