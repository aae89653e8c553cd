#include "player/cache/song_cache_folder.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int MaxFileNameBytes = 200;

// Makes one folder level (0700) or accepts an existing real folder that is ours.
bool ensureOwnFolder(const QByteArray &path, bool tighten)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if (tighten && (st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

QString cacheBase()
{
    const QByteArray xdg = qgetenv("XDG_CACHE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg)))
        return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.cache");
}

// Copies a file we own into `target` without following links on either side.
bool copyFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 || ::write(out, buffer, size_t(got)) != got) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.constData());
    return ok;
}

} // namespace

QString SongCacheFolder::path()
{
    const QString base = cacheBase();
    const QString app = base + QStringLiteral("/tallowen");
    const QString folder = app + QStringLiteral("/tallowen_audio");
    if (!QDir().mkpath(base))
        return {};
    if (!ensureOwnFolder(QFile::encodeName(app), false) || !ensureOwnFolder(QFile::encodeName(folder), true))
        return {};
    return folder;
}

QString SongCacheFolder::fileNameFor(const QString &trackId)
{
    if (trackId.isEmpty())
        return {};
    // Dots are encoded too, so "." and ".." become plain names.
    const QByteArray encoded = QUrl::toPercentEncoding(trackId, QByteArray(), QByteArrayLiteral("."));
    if (encoded.size() > MaxFileNameBytes)
        return {};
    return QString::fromLatin1(encoded);
}

QStringList SongCacheFolder::earlierFolders()
{
    const QString temp = QDir::tempPath();
    return {temp + QStringLiteral("/tallowen_audio"), temp + QStringLiteral("/quorvex_audio")};
}

void SongCacheFolder::carryOver(const QStringList &earlierFolders, const QString &target)
{
    if (target.isEmpty())
        return;
    for (const QString &folder : earlierFolders) {
        const QByteArray folderPath = QFile::encodeName(folder);
        struct stat st {};
        if (::lstat(folderPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        DIR *dir = ::opendir(folderPath.constData());
        if (!dir)
            continue;
        const int fd = ::dirfd(dir);
        while (dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat fileStat {};
            if (::fstatat(fd, name.constData(), &fileStat, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISREG(fileStat.st_mode) || fileStat.st_uid != ::getuid() || !name.endsWith(".mp3"))
                continue;
            const QByteArray from = folderPath + '/' + name;
            const QByteArray to = QFile::encodeName(target) + '/' + name;
            struct stat existing {};
            if (::lstat(to.constData(), &existing) == 0) {
                ::unlink(from.constData());
                continue;
            }
            // A rename keeps no link the target could follow; across file systems we copy.
            if (::renameat2(fd, name.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
                continue;
            if (copyFile(from, to))
                ::unlink(from.constData());
        }
        ::closedir(dir);
        ::rmdir(folderPath.constData());
    }
}

std::optional<SongCacheFolder::Entry> SongCacheFolder::regularFile(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;
    return Entry{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

bool SongCacheFolder::touch(const QString &path, qint64 nowMs)
{
    struct timespec times[2];
    times[0].tv_sec = nowMs / 1000;
    times[0].tv_nsec = (nowMs % 1000) * 1000000;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
