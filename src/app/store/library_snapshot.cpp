#include "app/store/library_snapshot.h"

#include "app/store/following_store.h"
#include "app/store/library_store.h"
#include "app/store/settings_store.h"
#include "core/records/followed_artist.h"

#include <algorithm>

namespace {

boost::json::array sortedTexts(const OrderedStringSet &set)
{
    QStringList items = set.items();
    // QString compares UTF-16 code units, the order every PC agrees on.
    std::sort(items.begin(), items.end());
    boost::json::array array;
    for (const QString &item : items)
        array.emplace_back(item.toStdString());
    return array;
}

boost::json::array textArray(const QStringList &items)
{
    boost::json::array array;
    for (const QString &item : items)
        array.emplace_back(item.toStdString());
    return array;
}

QString textOf(const boost::json::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList textsOf(const boost::json::value *value)
{
    QStringList texts;
    if (!value || !value->is_array())
        return texts;
    for (const boost::json::value &item : value->get_array()) {
        if (item.is_string())
            texts.append(textOf(item.get_string()));
    }
    return texts;
}

const boost::json::array *arrayOf(const boost::json::object &snapshot, std::string_view key)
{
    const boost::json::value *value = snapshot.if_contains(key);
    return value && value->is_array() ? &value->get_array() : nullptr;
}

} // namespace

LibrarySnapshot::LibrarySnapshot(LibraryStore &library, SettingsStore &settings, FollowingStore &following)
    : m_library(library)
    , m_settings(settings)
    , m_following(following)
{
}

boost::json::object LibrarySnapshot::build() const
{
    const LibraryState &state = m_library.state();
    boost::json::object snapshot;
    snapshot["v"] = 1;
    boost::json::array likes;
    for (const Track &track : state.ownLikes())
        likes.push_back(track.toJson());
    snapshot["likes"] = std::move(likes);
    snapshot["hidden_likes"] = sortedTexts(state.hiddenLikes());
    snapshot["hidden_songs"] = sortedTexts(state.hiddenSongs());
    snapshot["pinned"] = textArray(state.pinned());
    boost::json::object folders;
    for (const auto &[name, ids] : state.folders().folders())
        folders[name.toStdString()] = textArray(ids);
    snapshot["folders"] = std::move(folders);
    boost::json::array following;
    for (const FollowedArtist &artist : m_following.artists()) {
        boost::json::object entry;
        entry["id"] = artist.id.toStdString();
        entry["name"] = artist.name.toStdString();
        entry["picture"] = artist.picture.toStdString();
        entry["source"] = artist.source.toStdString();
        following.push_back(std::move(entry));
    }
    snapshot["following"] = std::move(following);
    return snapshot;
}

void LibrarySnapshot::apply(const boost::json::object &snapshot)
{
    QList<Track> likes;
    if (const boost::json::array *items = arrayOf(snapshot, "likes")) {
        for (const boost::json::value &item : *items) {
            if (item.is_object())
                likes.append(Track::fromJson(item));
        }
    }
    // The recent searches stay this PC's own.
    AppSettings next = m_settings.current();
    next.hiddenLikes = OrderedStringSet(textsOf(snapshot.if_contains("hidden_likes")));
    next.hiddenSongs = OrderedStringSet(textsOf(snapshot.if_contains("hidden_songs")));
    next.pinned = textsOf(snapshot.if_contains("pinned"));
    next.folders.clear();
    if (const boost::json::value *value = snapshot.if_contains("folders"); value && value->is_object()) {
        for (const auto &entry : value->get_object())
            next.folders.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), textsOf(&entry.value()));
    }
    m_library.replace(next, likes);

    QList<FollowedArtist> artists;
    if (const boost::json::array *items = arrayOf(snapshot, "following")) {
        for (const boost::json::value &item : *items) {
            if (auto artist = FollowedArtist::fromJson(item))
                artists.append(*artist);
        }
    }
    m_following.replaceAll(artists);
}
