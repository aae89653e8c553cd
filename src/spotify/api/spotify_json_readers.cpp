/*
 * Turns the Web API's JSON objects into the app's Track, Collection and Artist records, tagging
 * each with the source "spotify". The readers keep no state between calls and take their values
 * through ReplyJson, giving a default where a key is missing or has the wrong type. Track and
 * collection share the helpers that gather and join the artists, and the three record readers
 * choose their pictures through pickArtwork, so the size rule lives in one place.
 */
#include "spotify/api/spotify_json_readers.h"

#include "core/net/reply_json.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The list artwork is the widest picture that still fits a 320-pixel tile.
constexpr qint64 ListArtworkWidth = 320;

// The pointers point into the caller's JSON, so they must not outlive it. A missing key, a value
// that is no array and elements that are no objects (a null entry, for instance) are passed over,
// which lets callers dereference each pointer unchecked.
std::vector<const boost::json::object *> objectElements(const boost::json::object &object, std::string_view key)
{
    std::vector<const boost::json::object *> elements;
    const boost::json::value *value = object.if_contains(key);
    if (!value || !value->is_array())
        return elements;
    for (const boost::json::value &element : value->get_array()) {
        if (element.is_object())
            elements.push_back(&element.get_object());
    }
    return elements;
}

// An artist without a text name is left out, so no stray separator appears: names "A", none and
// "B" give "A, B".
QString joinedNames(const std::vector<const boost::json::object *> &artists)
{
    QStringList names;
    for (const boost::json::object *artist : artists) {
        if (const std::optional<QString> name = ReplyJson::text(*artist, "name"))
            names.append(*name);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// The drop checks run before any field is filled. An object with no "type" at all passes as a
// track; one whose "type" is "episode" does not.
std::optional<Track> parseSpotifyTrack(const boost::json::object &track, const boost::json::object *album)
{
    const std::optional<QString> id = ReplyJson::text(track, "id");
    // An empty id would make every such track the same song.
    if (!id || id->isEmpty() || ReplyJson::isTrue(track, "is_local"))
        return std::nullopt;
    // Playlists also hold podcast episodes (a "show", no artists or album); they are no songs.
    if (const std::optional<QString> type = ReplyJson::text(track, "type"); type && *type != QLatin1String("track"))
        return std::nullopt;
    // A given album wins over the track's own "album" key. It serves only as the source of the
    // pictures here.
    const boost::json::object &albumObject = album ? *album : ReplyJson::object(track, "album");
    const std::vector<const boost::json::object *> artists = objectElements(track, "artists");

    Track result;
    // The stored id carries a prefix that the uri does not: id "abc" becomes "sp:abc", while the
    // fallback uri is "spotify:track:abc".
    result.id = QStringLiteral("sp:") + *id;
    result.title = ReplyJson::text(track, "name", QStringLiteral("Untitled")).trimmed();
    result.artist = artists.empty() ? QStringLiteral("Unknown artist") : joinedNames(artists);
    result.artistId = artists.empty() ? QString() : ReplyJson::text(*artists.front(), "id", QString());
    const auto [artwork, artworkLarge] = pickArtwork(albumObject.if_contains("images"));
    result.artwork = artwork;
    result.artworkLarge = artworkLarge;
    // Milliseconds are cut down to whole seconds, not rounded: 215999 gives 215. A missing, zero
    // or negative length gives 0.
    const qint64 durationMs = ReplyJson::integer(track, "duration_ms", 0);
    result.duration = durationMs > 0 ? durationMs / 1000 : 0;
    result.plays = 0;
    result.source = QStringLiteral("spotify");
    result.uri = ReplyJson::text(track, "uri").value_or(QStringLiteral("spotify:track:") + *id);
    return result;
}

// Widths 640, 300 and 64 give the 300 picture as artwork and the 640 one as the large artwork; a
// lone 640 picture serves as both. Elements without a text "url" are skipped, and if none is left
// both strings are empty.
std::pair<QString, QString> pickArtwork(const boost::json::value *images)
{
    struct Image {
        qint64 width;
        QString url;
    };
    std::vector<Image> kept;
    if (images && images->is_array()) {
        for (const boost::json::value &element : images->get_array()) {
            if (!element.is_object())
                continue;
            const boost::json::object &image = element.get_object();
            const std::optional<QString> url = ReplyJson::text(image, "url");
            if (url)
                kept.push_back({ReplyJson::integer(image, "width", 0), *url});
        }
    }
    if (kept.empty())
        return {};
    // Widest first, so the first picture that fits is also the widest that fits. A picture without
    // a width counts as 0 and sorts last, yet still fits; the stable sort keeps such pictures in
    // the order of the answer.
    std::stable_sort(kept.begin(), kept.end(), [](const Image &a, const Image &b) { return a.width > b.width; });
    const auto fitting = std::find_if(kept.begin(), kept.end(), [](const Image &image) { return image.width <= ListArtworkWidth; });
    return {fitting != kept.end() ? fitting->url : kept.front().url, kept.front().url};
}

Collection parseSpotifyCollection(const boost::json::object &collection, bool isAlbum)
{
    const boost::json::object &owner = ReplyJson::object(collection, "owner");
    const std::vector<const boost::json::object *> artists = objectElements(collection, "artists");

    Collection result;
    const auto [artwork, artworkLarge] = pickArtwork(collection.if_contains("images"));
    result.artwork = artwork;
    result.artworkLarge = artworkLarge;
    result.trackCount = 0;
    // The total can sit in three places, and the first one holding a number wins, even when that
    // number is 0. A negative total becomes 0, and so does the absence of all three.
    for (const boost::json::value *count : {ReplyJson::object(collection, "tracks").if_contains("total"),
                                            collection.if_contains("total_tracks"),
                                            ReplyJson::object(collection, "items").if_contains("total")}) {
        if (count && count->is_number()) {
            result.trackCount = std::max<qint64>(0, ReplyJson::integer(*count).value_or(0));
            break;
        }
    }
    result.id = ReplyJson::text(collection, "id", QString());
    result.name = ReplyJson::text(collection, "name", QStringLiteral("Untitled")).trimmed();
    if (isAlbum) {
        result.artist = joinedNames(artists);
        result.artistId = artists.empty() ? QString() : ReplyJson::text(*artists.front(), "id", QString());
    } else {
        // For a playlist the "artist" is its owner: the display name, or the owner's id when there
        // is no display name.
        result.artist = ReplyJson::text(owner, "display_name").value_or(ReplyJson::text(owner, "id", QString()));
    }
    result.description = cleanDescription(ReplyJson::text(collection, "description", QString()));
    const QString releaseDate = ReplyJson::text(collection, "release_date", QString());
    // The date may be only a year or a year and month, so the text before the first dash is taken:
    // "1981-12" and "1981" both give "1981".
    result.year = releaseDate.section(QLatin1Char('-'), 0, 0);
    result.ownerId = ReplyJson::text(owner, "id", QString());
    result.collaborative = ReplyJson::isTrue(collection, "collaborative");
    result.albumType = isAlbum ? ReplyJson::text(collection, "album_type", QString()) : QString();
    result.date = releaseDate;
    result.isAlbum = isAlbum;
    result.source = QStringLiteral("spotify");
    return result;
}

QString cleanDescription(const QString &description)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = description;
    text.remove(tag);
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&#x27;"), QLatin1String("'"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return text.trimmed();
}

Artist parseSpotifyArtist(const boost::json::object &artist)
{
    Artist result;
    result.id = ReplyJson::text(artist, "id", QString());
    result.name = ReplyJson::text(artist, "name", QStringLiteral("Artist")).trimmed();
    const auto [picture, pictureLarge] = pickArtwork(artist.if_contains("images"));
    result.picture = picture;
    result.pictureLarge = pictureLarge;
    result.followers = std::max<qint64>(0, ReplyJson::integer(ReplyJson::object(artist, "followers"), "total", 0));
    result.trackCount = 0;
    QStringList genres;
    if (const boost::json::value *list = artist.if_contains("genres"); list && list->is_array()) {
        for (const boost::json::value &genre : list->get_array()) {
            // At most two genres are kept. The size is tested rather than the position, so an
            // entry that is not text does not use up a place.
            if (genres.size() == 2)
                break;
            if (const std::optional<QString> text = ReplyJson::text(genre))
                genres.append(*text);
        }
    }
    result.location = genres.join(QStringLiteral(" \u00b7 "));
    result.verified = false;
    result.source = QStringLiteral("spotify");
    return result;
}
