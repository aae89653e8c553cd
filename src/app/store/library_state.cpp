/*
 * Holds the user's library in memory and answers what counts as liked. Own likes come from
 * likes.json, most other parts from an AppSettings, and Spotify's saved songs are handed in and
 * merged behind the own likes. The merged list is built on first use and kept in m_liked, so code
 * that alters the own likes, the saved songs or the hidden likes has to call dropLikedKeys()
 * afterwards. The methods that change the library touch memory only, and several tell the caller
 * through their result whether there is something to save.
 */
#include "app/store/library_state.h"

#include "core/appdata/json_files.h"
#include "core/records/json_fields.h"
#include "core/records/song_keys.h"
#include "app/store/app_settings.h"

#include <algorithm>

QList<Track> LibraryState::loadLikes(const AppDataFolder &folder)
{
    QList<Track> likes;
    const boost::json::object json = readJsonFile(folder, LikesFileName);
    const auto *tracks = json.if_contains("tracks");
    // A document without a "tracks" array gives an empty list, not an error.
    if (!tracks || !tracks->is_array())
        return likes;
    likes.reserve(qsizetype(tracks->get_array().size()));
    for (const auto &entry : tracks->get_array()) {
        if (entry.is_object())
            likes.append(Track::fromJson(entry));
    }
    return likes;
}

void LibraryState::saveLikes(const AppDataFolder &folder, const QList<Track> &likes)
{
    boost::json::array tracks;
    tracks.reserve(size_t(likes.size()));
    for (const Track &track : likes)
        tracks.push_back(track.toJson());
    writeJsonFile(folder, LikesFileName, boost::json::object{{"tracks", std::move(tracks)}});
}

void LibraryState::readFrom(const AppSettings &settings)
{
    m_recentSearches = settings.recentSearches;
    m_hiddenLikes = settings.hiddenLikes;
    m_hiddenSongs = settings.hiddenSongs;
    m_pinned = settings.pinned;
    m_folders = settings.folders;
    // The open folder is not part of the settings, so it outlives a reload unless the new folders
    // lack it. The check needs m_folders to be assigned already.
    if (m_openFolder && !m_folders.contains(*m_openFolder))
        m_openFolder.reset();
    // The hidden likes decide which saved songs count, so a merged list built before this is
    // stale.
    dropLikedKeys();
}

// Own likes, Spotify's saved songs and the open folder are left out: a caller that saves the
// settings has not saved those.
void LibraryState::writeInto(AppSettings &settings) const
{
    settings.recentSearches = m_recentSearches;
    settings.hiddenLikes = m_hiddenLikes;
    settings.hiddenSongs = m_hiddenSongs;
    settings.pinned = m_pinned;
    settings.folders = m_folders;
}

void LibraryState::setOwnLikes(const QList<Track> &likes)
{
    m_ownLikes = likes;
    dropLikedKeys();
}

void LibraryState::setSpotifySavedTracks(const QList<Track> &tracks)
{
    m_spotifySaved = tracks;
    // Ids from the previous list must go, or toggleLike() would merely unhide a song that is no
    // longer saved instead of adding it as an own like.
    m_spotifySavedIds.clear();
    for (const Track &track : tracks)
        m_spotifySavedIds.insert(track.id);
    dropLikedKeys();
}

// The returned reference points into m_liked and is good only until the next dropLikedKeys().
const LibraryState::LikedCache &LibraryState::liked() const
{
    if (m_liked)
        return *m_liked;
    LikedCache cache;
    cache.tracks.reserve(m_ownLikes.size() + m_spotifySaved.size());
    // The first track with a given song key wins. When an own like and a saved copy share a key,
    // the list gets one entry, the own like, because the own likes are walked first.
    auto keep = [&](const Track &track) {
        const QString key = songKey(track);
        if (cache.keys.contains(key))
            return;
        cache.keys.insert(key);
        cache.tracks.append(track);
    };
    for (const Track &track : m_ownLikes)
        keep(track);
    for (const Track &track : m_spotifySaved) {
        // Hidden likes are matched by Spotify id, not by song key, so two saved copies of one song
        // need an entry each.
        if (!m_hiddenLikes.contains(track.id))
            keep(track);
    }
    m_liked = std::move(cache);
    return *m_liked;
}

QList<Track> LibraryState::allLikedTracks() const
{
    return liked().tracks;
}

const QSet<QString> &LibraryState::likedKeys() const
{
    return liked().keys;
}

bool LibraryState::isLiked(const Track &track) const
{
    return likedKeys().contains(songKey(track));
}

void LibraryState::toggleLike(const Track &track)
{
    if (isLiked(track)) {
        unlike(track);
        return;
    }
    // For a song saved in Spotify, taking its id out of the hidden likes is enough and no own copy
    // is made. Another song goes to the front, which keeps the own likes newest first.
    if (m_spotifySavedIds.contains(track.id))
        m_hiddenLikes.remove(track.id);
    else
        m_ownLikes.prepend(track);
    dropLikedKeys();
}

// Walks the own likes once, sorting them into kept and removed. With likes A, X1, X2, B, where
// both X share the key, X1 and X2 are recorded at 1 and 2 and wait; on reaching B both get B as
// nextId. Removed likes with nothing kept after them keep an empty nextId.
LikeRemoval LibraryState::unlike(const Track &track)
{
    LikeRemoval removal;
    if (!isLiked(track))
        return removal;
    const QString key = songKey(track);
    QList<Track> kept;
    kept.reserve(m_ownLikes.size());
    qsizetype awaitingNext = 0; // removed likes still waiting for the next one that stays
    for (qsizetype i = 0; i < m_ownLikes.size(); ++i) {
        const Track &like = m_ownLikes.at(i);
        if (songKey(like) == key) {
            removal.ownLikes.append({i, like, std::nullopt});
            ++awaitingNext;
            continue;
        }
        // The likes still waiting are the last awaitingNext entries of the removal; earlier ones
        // already have their nextId.
        for (qsizetype j = removal.ownLikes.size() - awaitingNext; j < removal.ownLikes.size(); ++j)
            removal.ownLikes[j].nextId = like.id;
        awaitingNext = 0;
        kept.append(like);
    }
    m_ownLikes = std::move(kept);
    // The Spotify library itself is left alone: the song only stops counting as liked here.
    for (const Track &saved : m_spotifySaved) {
        // An id is recorded only when insert() took it, so an undo does not show a copy that was
        // hidden before this unlike.
        if (songKey(saved) == key && m_hiddenLikes.insert(saved.id))
            removal.hiddenSpotifyIds.append(saved.id);
    }
    dropLikedKeys();
    return removal;
}

bool LibraryState::restoreLike(const LikeRemoval &removal)
{
    bool changed = false;
    // The call to remove() stands before the || on purpose: the other way round, the first success
    // would skip the remaining ids.
    for (const QString &id : removal.hiddenSpotifyIds)
        changed = m_hiddenLikes.remove(id) || changed;
    if (!removal.ownLikes.isEmpty()) {
        // One unlike removes likes of a single song key, so the first entry speaks for them all.
        const QString key = songKey(removal.ownLikes.first().track);
        const bool likedAgain = std::any_of(m_ownLikes.cbegin(), m_ownLikes.cend(),
                                            [&](const Track &like) { return songKey(like) == key; });
        if (!likedAgain) {
            // Going through the removal in its old order keeps neighbours in order: X1 goes in
            // before B, then X2 before B, which gives X1, X2, B again.
            for (const LikeRemoval::OwnLike &like : removal.ownLikes) {
                // The old index is the fallback for when the following like has gone since; it is
                // capped because the list may have become shorter than that.
                qsizetype at = std::min(like.index, m_ownLikes.size());
                if (like.nextId) {
                    const auto next = std::find_if(m_ownLikes.cbegin(), m_ownLikes.cend(),
                                                   [&](const Track &other) { return other.id == *like.nextId; });
                    if (next != m_ownLikes.cend())
                        at = next - m_ownLikes.cbegin();
                } else {
                    at = m_ownLikes.size();
                }
                m_ownLikes.insert(at, like.track);
            }
            changed = true;
        }
    }
    if (changed)
        dropLikedKeys();
    return changed;
}

bool LibraryState::isSongHidden(const Track &track) const
{
    return m_hiddenSongs.contains(songKey(track));
}

bool LibraryState::setSongHidden(const Track &track, bool hidden)
{
    const QString key = songKey(track);
    return hidden ? m_hiddenSongs.insert(key) : m_hiddenSongs.remove(key);
}

bool LibraryState::clearHiddenSongs()
{
    if (m_hiddenSongs.isEmpty())
        return false;
    m_hiddenSongs.clear();
    return true;
}

QList<Track> LibraryState::withoutHiddenSongs(const QList<Track> &tracks) const
{
    // With nothing hidden, no song key has to be computed.
    if (m_hiddenSongs.isEmpty())
        return tracks;
    QList<Track> result;
    result.reserve(tracks.size());
    for (const Track &track : tracks) {
        if (!m_hiddenSongs.contains(songKey(track)))
            result.append(track);
    }
    return result;
}

void LibraryState::togglePin(const QString &id)
{
    if (m_pinned.contains(id))
        m_pinned.removeAll(id);
    else
        m_pinned.prepend(id);
}

bool LibraryState::createFolder(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The name is trimmed before it is tested and stored: "  Rock " becomes "Rock", and a name of
    // blanks only is refused.
    return !trimmed.isEmpty() && m_folders.append(trimmed);
}

void LibraryState::deleteFolder(const QString &name)
{
    m_folders.remove(name);
    if (m_openFolder == name)
        m_openFolder.reset();
}

bool LibraryState::renameFolder(const QString &oldName, const QString &newName)
{
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty() || !m_folders.rename(oldName, trimmed))
        return false;
    // The open folder is remembered by name, so it has to follow the rename or it would point at a
    // folder that no longer exists.
    if (m_openFolder == oldName)
        m_openFolder = trimmed;
    return true;
}

void LibraryState::moveToFolder(const QString &id, const std::optional<QString> &name)
{
    // A missing name and a blank one both leave the target empty.
    std::optional<QString> target;
    if (name && !name->trimmed().isEmpty())
        target = name->trimmed();
    m_folders.move(id, target);
}

void LibraryState::rememberSearch(const QString &query)
{
    // The new spelling replaces the old one: with "abba" and "Queen" remembered, searching "ABBA"
    // gives "ABBA", "Queen". The size is tested before each append, so the oldest entries fall off
    // at the limit.
    QStringList searches{query};
    for (const QString &old : std::as_const(m_recentSearches)) {
        if (searches.size() >= AppSettings::MaxRecentSearches)
            break;
        if (old.compare(query, Qt::CaseInsensitive) != 0)
            searches.append(old);
    }
    m_recentSearches = searches;
}

bool LibraryState::clearRecentSearches()
{
    if (m_recentSearches.isEmpty())
        return false;
    m_recentSearches.clear();
    return true;
}
