#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The per-user folder of downloaded songs, $XDG_CACHE_HOME/tallowen/tallowen_audio (else
// ~/.cache/...), kept at mode 0700 so no other user can plant or read files in it. Every entry is
// looked at with lstat: links are never followed.
class SongCacheFolder
{
public:
    // Creates the folder (and missing parents, 0700) when needed and gives its path; empty when it
    // cannot be made safe (a link, a file, or someone else's folder in its place).
    static QString path();

    // The file name of a song: its id percent-encoded, so that no id can name another path. Empty
    // for an empty or overlong id.
    static QString fileNameFor(const QString &trackId);

    // Moves the songs of the earlier folders in the temp folder into `target`, only when such a
    // folder is ours (a real folder owned by this user); files already in `target` win. The
    // earlier folder is removed when it ends up empty.
    static void carryOver(const QStringList &earlierFolders, const QString &target);
    // The temp-folder locations the cache had before it moved into the user's cache folder.
    static QStringList earlierFolders();

    // A plain file of ours, not a link: its size and modification time in ms since the epoch.
    struct Entry {
        qint64 size = 0;
        qint64 modifiedMs = 0;
    };
    static std::optional<Entry> regularFile(const QString &path);
    // Sets the modification time without following a link; false on failure.
    static bool touch(const QString &path, qint64 nowMs);
};
