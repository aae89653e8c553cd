/*
 * Joins two library snapshots by union and checks whether a JSON value has the shape of a snapshot
 * at all. The merge takes the well-typed elements of each list, drops repeats by a key and keeps
 * local items first, except in the two hidden lists, which it sorts. Because the result is a
 * union, an item deleted on one side only comes back from the other. The functions work on their
 * arguments alone and keep no state.
 */
#include "account/sync/library_snapshot_merge.h"

#include "core/records/song_keys.h"
#include "core/records/track.h"

#include <QSet>
#include <QString>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The keys that must hold arrays; "folders" is an object and gets its own test in
// isLibrarySnapshot.
constexpr std::array<std::string_view, 5> ListKeys = {"likes", "hidden_likes", "hidden_songs", "pinned", "following"};

// A missing key or a value that is no array gives an empty array, and elements of the wrong type
// are skipped. The key functions of the merge depend on this, as they call get_string or
// get_object without a test.
boost::json::array elementsOf(const boost::json::object &snapshot, std::string_view key, bool objects)
{
    boost::json::array items;
    const boost::json::value *value = snapshot.if_contains(key);
    if (!value || !value->is_array())
        return items;
    for (const boost::json::value &item : value->get_array()) {
        if (objects ? item.is_object() : item.is_string())
            items.push_back(item);
    }
    return items;
}

std::string textKey(const boost::json::value &item)
{
    return std::string(item.get_string());
}

boost::json::array sortedTexts(boost::json::array items)
{
    // UTF-16 code units, as the store sorts them.
    std::stable_sort(items.begin(), items.end(), [](const boost::json::value &a, const boost::json::value &b) {
        // This differs from the order of UTF-8 bytes: U+1F600 starts with the unit D83D and sorts
        // before U+FF01, although its first byte F0 is above EF.
        return QString::fromUtf8(a.get_string().data(), qsizetype(a.get_string().size()))
            < QString::fromUtf8(b.get_string().data(), qsizetype(b.get_string().size()));
    });
    return items;
}

} // namespace

boost::json::array unionBy(const boost::json::array &first, const boost::json::array &second,
                           const std::function<std::string(const boost::json::value &)> &key)
{
    boost::json::array result;
    QSet<QByteArray> keys;
    for (const boost::json::array *list : {&first, &second}) {
        for (const boost::json::value &item : *list) {
            const std::string itemKey = key(item);
            const QByteArray k(itemKey.data(), qsizetype(itemKey.size()));
            // The key set spans both lists, so repeats within one list go too: [a, b, a] and [b,
            // c] give [a, b, c].
            if (keys.contains(k))
                continue;
            keys.insert(k);
            result.push_back(item);
        }
    }
    return result;
}

boost::json::object mergeLibrarySnapshots(const boost::json::object &local, const boost::json::object &remote)
{
    boost::json::object merged;
    merged["v"] = 1;
    merged["likes"] = unionBy(elementsOf(local, "likes", true), elementsOf(remote, "likes", true),
                              [](const boost::json::value &item) { return songKey(Track::fromJson(item)).toStdString(); });
    merged["hidden_likes"] = sortedTexts(unionBy(elementsOf(local, "hidden_likes", false),
                                                 elementsOf(remote, "hidden_likes", false), textKey));
    merged["hidden_songs"] = sortedTexts(unionBy(elementsOf(local, "hidden_songs", false),
                                                 elementsOf(remote, "hidden_songs", false), textKey));
    merged["pinned"] = unionBy(elementsOf(local, "pinned", false), elementsOf(remote, "pinned", false), textKey);

    boost::json::object folders;
    for (const boost::json::object *snapshot : {&local, &remote}) {
        const boost::json::value *value = snapshot->if_contains("folders");
        if (!value || !value->is_object())
            continue;
        for (const auto &entry : value->get_object()) {
            boost::json::array ids;
            if (entry.value().is_array()) {
                for (const boost::json::value &id : entry.value().get_array()) {
                    if (id.is_string())
                        ids.push_back(id);
                }
            }
            // operator[] adds a null for a new name, which becomes an empty array, so empty
            // folders survive the merge. Local {"Mix": [a, b]} and remote {"Mix": [b, c], "New":
            // []} give Mix [a, b, c] and New [].
            boost::json::value &sofar = folders[entry.key()];
            if (!sofar.is_array())
                sofar = boost::json::array();
            sofar = unionBy(sofar.get_array(), ids, textKey);
        }
    }
    merged["folders"] = std::move(folders);

    merged["following"] = unionBy(elementsOf(local, "following", true), elementsOf(remote, "following", true),
                                  [](const boost::json::value &item) {
                                      const boost::json::object &artist = item.get_object();
                                      std::string source = "audius";
                                      if (const auto *s = artist.if_contains("source"); s && s->is_string())
                                          source = std::string(s->get_string());
                                      std::string id;
                                      // An id that is not a string is compared by its JSON text,
                                      // so 7 and "7" from the same source are one artist. Entries
                                      // without an id share the key "audius:" (or their source's)
                                      // and shrink to the first.
                                      if (const auto *i = artist.if_contains("id"))
                                          id = i->is_string() ? std::string(i->get_string()) : boost::json::serialize(*i);
                                      return source + ":" + id;
                                  });
    return merged;
}

bool isLibrarySnapshot(const boost::json::value &data)
{
    if (!data.is_object())
        return false;
    const boost::json::object &snapshot = data.get_object();
    // Becomes true once a known key is present with the right type: {"likes": []} passes, {"v": 1}
    // does not. Elements inside the arrays are not checked here.
    bool any = false;
    for (std::string_view key : ListKeys) {
        if (const boost::json::value *value = snapshot.if_contains(key)) {
            if (!value->is_array())
                return false;
            any = true;
        }
    }
    if (const boost::json::value *value = snapshot.if_contains("folders")) {
        if (!value->is_object())
            return false;
        any = true;
    }
    return any;
}
