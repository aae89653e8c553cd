#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The file operations every state file goes through: private modes, no following of planted
// links, and replacement that leaves either the old or the new content on disk, never a mix.
class SafeFile
{
public:
    // Larger files are not state files of ours; reading one whole would only hurt.
    static constexpr qint64 MaxReadBytes = 64 * 1024 * 1024;

    // The whole file; none when it is missing, not a regular file, a link, or too large.
    static std::optional<QByteArray> read(const QString &path);
    // Writes path + ".tmp" (0600), syncs it, renames it over `path` and syncs the folder. Throws
    // std::runtime_error when the file cannot be written; the old content then stays.
    static void replace(const QString &path, const QByteArray &content);
    // Whether anything (even a broken link) sits at `path`.
    static bool exists(const QString &path);
    static void syncFolder(const QString &folder);
};
