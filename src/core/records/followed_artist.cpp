/*
 * Stores a followed artist as a flat JSON object and reads it back, with the id as the one
 * required member.
 */
#include "core/records/followed_artist.h"

#include "core/records/json_fields.h"

using JsonFields::find;
using JsonFields::string;

boost::json::value FollowedArtist::toJson() const
{
    boost::json::object json;
    json["id"] = string(id);
    json["name"] = string(name);
    json["picture"] = string(picture);
    json["source"] = string(source);
    return json;
}

std::optional<FollowedArtist> FollowedArtist::fromJson(const boost::json::value &json)
{
    const auto *id = find(json, "id");
    // find() also returns null when json is not an object, so this covers that case too. A numeric
    // id such as 42 passes and is read as "42"; an empty string passes as well.
    if (!id || id->is_null())
        return std::nullopt;
    FollowedArtist artist;
    artist.id = JsonFields::text(id);
    artist.name = JsonFields::text(find(json, "name"));
    artist.picture = JsonFields::text(find(json, "picture"));
    artist.source = JsonFields::text(find(json, "source"), QStringLiteral("audius"));
    return artist;
}
