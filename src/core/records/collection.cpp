/*
 * Copies a collection with selected edits and converts it to and from its stored JSON form.
 * toJson() and fromJson() share one set of key names, so a key changed in one must change in the
 * other, and data already stored would still carry the old key.
 */
#include "core/records/collection.h"

#include "core/records/json_fields.h"

using JsonFields::find;
using JsonFields::string;

Collection Collection::copyWith(const std::optional<QString> &newName, const std::optional<QString> &cover,
                                const std::optional<QString> &newDescription) const
{
    Collection copy = *this;
    // An absent optional leaves the field alone, while a present but empty string clears it.
    if (newName)
        copy.name = *newName;
    // One address serves both sizes, so the large artwork cannot go on showing the previous cover.
    if (cover) {
        copy.artwork = *cover;
        copy.artworkLarge = *cover;
    }
    if (newDescription)
        copy.description = *newDescription;
    return copy;
}

boost::json::value Collection::toJson() const
{
    // The description, ownerId and collaborative fields are left out, so after a round trip they
    // hold their defaults.
    boost::json::object json;
    json["id"] = string(id);
    json["name"] = string(name);
    json["artist"] = string(artist);
    json["artistId"] = string(artistId);
    json["artwork"] = string(artwork);
    json["artworkLarge"] = string(artworkLarge);
    json["trackCount"] = trackCount;
    json["isAlbum"] = isAlbum;
    json["source"] = string(source);
    json["year"] = string(year);
    json["albumType"] = string(albumType);
    json["date"] = string(date);
    return json;
}

// Never fails: find() gives null for a value that is not an object, so even a list or a number
// yields a collection with blank texts. Callers that need a real one must check the value first,
// as FeedItem::fromJson() does.
Collection Collection::fromJson(const boost::json::value &json)
{
    Collection collection;
    collection.id = JsonFields::text(find(json, "id"));
    collection.name = JsonFields::text(find(json, "name"));
    collection.artist = JsonFields::text(find(json, "artist"));
    collection.artistId = JsonFields::text(find(json, "artistId"));
    collection.artwork = JsonFields::text(find(json, "artwork"));
    collection.artworkLarge = JsonFields::text(find(json, "artworkLarge"));
    collection.trackCount = JsonFields::integer(find(json, "trackCount"));
    collection.isAlbum = JsonFields::isTrue(find(json, "isAlbum"));
    // The fallback covers a missing or null source; a stored empty string stays empty.
    collection.source = JsonFields::text(find(json, "source"), QStringLiteral("audius"));
    collection.year = JsonFields::text(find(json, "year"));
    collection.albumType = JsonFields::text(find(json, "albumType"));
    collection.date = JsonFields::text(find(json, "date"));
    return collection;
}
