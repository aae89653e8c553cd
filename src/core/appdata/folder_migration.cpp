/*
 * Carries a legacy folder over to its new place, by rename when possible and by a merging copy
 * otherwise. Both functions judge paths through inspect(), which looks at a link itself and not
 * its target. Failures end the step quietly, so callers learn nothing about the outcome.
 */
#include "core/appdata/folder_migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QDir::Filters AllEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

struct Entry {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    bool isFile = false;
    bool ours = false;
};

Entry inspect(const QString &path)
{
    struct stat info {};
    Entry entry;
    // Any lstat() failure, not just a missing path, gives an entry with every flag false.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return entry;
    entry.exists = true;
    entry.isLink = S_ISLNK(info.st_mode);
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.isFile = S_ISREG(info.st_mode);
    entry.ours = info.st_uid == ::geteuid();
    return entry;
}

bool isInUse(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(AllEntries);
    for (const QString &name : names) {
        // A suffix match: a name such as "old-errors.log" does not count as use either.
        if (!name.endsWith(QLatin1String("errors.log")))
            return true;
    }
    return false;
}

} // namespace

void migrateLegacyFolder(const QString &oldFolder, const QString &newFolder)
{
    try {
        const Entry old = inspect(oldFolder);
        // A link would carry us out of the legacy folder; another user's folder (the temporary
        // folder is shared) is not ours to take.
        if (!old.exists || old.isLink || !old.isFolder || !old.ours)
            return;
        const Entry current = inspect(newFolder);
        if (current.exists) {
            if (!current.isFolder || current.isLink || isInUse(newFolder))
                return;
            // rename() does not replace a folder that has content, so a leftover log has to go
            // first.
            if (!QDir(newFolder).removeRecursively())
                return;
        }
        if (std::rename(QFile::encodeName(oldFolder).constData(), QFile::encodeName(newFolder).constData()) == 0)
            return;
        // Reached, for example, when the two folders are on different file systems. The old folder
        // stays, but copied content makes the new one count as in use, so the next run stops
        // above.
        copyFolderTree(oldFolder, newFolder);
    } catch (...) {
    }
}

void copyFolderTree(const QString &source, const QString &target)
{
    if (!QDir().mkpath(target))
        return;
    const Entry sourceEntry = inspect(source);
    if (!sourceEntry.isFolder || sourceEntry.isLink)
        return;
    QDir sourceDir(source);
    if (!sourceDir.isReadable())
        return;
    const QStringList names = sourceDir.entryList(AllEntries);
    for (const QString &name : names) {
        // One entry that throws is skipped and its siblings are still copied.
        try {
            if (name == QLatin1String("spotify-player-profiles"))
                continue;
            const QString from = sourceDir.filePath(name);
            const QString to = target + QLatin1Char('/') + name;
            const Entry entry = inspect(from);
            if (entry.isLink)
                continue;
            if (entry.isFolder) {
                copyFolderTree(from, to);
            } else if (entry.isFile && !inspect(to).exists) {
                if (QFile::copy(from, to))
                    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
        } catch (...) {
        }
    }
}
