#pragma once

#include "core/records/track.h"
#include "app/store/library_folders.h"
#include "app/store/ordered_string_set.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

struct AppSettings;
class AppDataFolder;

// What one unlike took away, so that an undo puts the song back where it was: the own likes it
// removed (each with the own like that followed it and stayed) and the Spotify saved songs it hid.
struct LikeRemoval
{
    struct OwnLike
    {
        qsizetype index = 0;
        Track track;
        // The id of the next own like that stayed; none when the removed one was the oldest.
        std::optional<QString> nextId;
    };

    QList<OwnLike> ownLikes; // in their old order
    QStringList hiddenSpotifyIds;

    bool isEmpty() const { return ownLikes.isEmpty() && hiddenSpotifyIds.isEmpty(); }
};

// The user's own library: likes (here and saved in Spotify), songs marked "Not interested", pins,
// folders and recent searches. Only the rules live here; the store saves and notifies.
class LibraryState
{
public:
    static inline const QString LikesFileName = QStringLiteral("likes.json");

    // likes.json: {"tracks": [Track, ...]}; entries that are no objects are skipped.
    static QList<Track> loadLikes(const AppDataFolder &folder);
    static void saveLikes(const AppDataFolder &folder, const QList<Track> &likes);

    // The settings-backed part comes from and goes back to settings.json.
    void readFrom(const AppSettings &settings);
    void writeInto(AppSettings &settings) const;

    const QList<Track> &ownLikes() const { return m_ownLikes; }
    void setOwnLikes(const QList<Track> &likes);
    const QList<Track> &spotifySavedTracks() const { return m_spotifySaved; }
    void setSpotifySavedTracks(const QList<Track> &tracks);

    // Own likes first, then the Spotify saved tracks not unliked here; one track per songKey.
    QList<Track> allLikedTracks() const;
    const QSet<QString> &likedKeys() const;
    bool isLiked(const Track &track) const;
    void toggleLike(const Track &track);
    // Unlikes the song (every own like with its song key goes, its Spotify saved copies are hidden)
    // and tells what went; empty when it was not liked.
    LikeRemoval unlike(const Track &track);
    // Puts back what an unlike took away: each own like before the like that followed it (at its
    // old place when that one is gone too), unless the song is an own like again by now, and the
    // hidden Spotify copies shown again. False when nothing changed.
    bool restoreLike(const LikeRemoval &removal);
    const OrderedStringSet &hiddenLikes() const { return m_hiddenLikes; }

    const OrderedStringSet &hiddenSongs() const { return m_hiddenSongs; }
    bool isSongHidden(const Track &track) const;
    bool setSongHidden(const Track &track, bool hidden);
    bool clearHiddenSongs();
    QList<Track> withoutHiddenSongs(const QList<Track> &tracks) const;

    const QStringList &pinned() const { return m_pinned; }
    bool isPinned(const QString &id) const { return m_pinned.contains(id); }
    void togglePin(const QString &id);

    const LibraryFolders &folders() const { return m_folders; }
    const std::optional<QString> &openFolder() const { return m_openFolder; }
    void setOpenFolder(const std::optional<QString> &name) { m_openFolder = name; }
    std::optional<QString> folderOf(const QString &id) const { return m_folders.folderOf(id); }
    // Each answers whether anything changed (and so must be saved).
    bool createFolder(const QString &name);
    void deleteFolder(const QString &name);
    bool renameFolder(const QString &oldName, const QString &newName);
    void moveToFolder(const QString &id, const std::optional<QString> &name);

    const QStringList &recentSearches() const { return m_recentSearches; }
    // The query first, then the older entries that differ from it ignoring case, at most 8.
    void rememberSearch(const QString &query);
    bool clearRecentSearches();

private:
    // The merged list and its keys are worked out together: songKey is the costly part.
    struct LikedCache {
        QList<Track> tracks;
        QSet<QString> keys;
    };
    const LikedCache &liked() const;
    void dropLikedKeys() { m_liked.reset(); }

    QList<Track> m_ownLikes; // newest first
    QList<Track> m_spotifySaved;
    QSet<QString> m_spotifySavedIds;
    OrderedStringSet m_hiddenLikes; // Spotify ids unliked here
    mutable std::optional<LikedCache> m_liked;
    OrderedStringSet m_hiddenSongs; // songKeys
    QStringList m_pinned; // most recently pinned first
    LibraryFolders m_folders;
    std::optional<QString> m_openFolder;
    QStringList m_recentSearches; // newest first
};
