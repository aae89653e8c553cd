/*
 * Tells whether a browser profile folder is taken by reading the lock link inside it, and builds
 * both the cleanup of old folders and the choice of the next one on that test. Nothing is
 * remembered between calls: each answer comes from the disk and the process table at that moment.
 * Folders are told from links to folders before anything is deleted.
 */
#include "platform/browser/browser_profiles.h"

#include "platform/browser/random_alphanumeric.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const LockNames[] = {"SingletonLock", "SingletonSocket", "SingletonCookie"};

// The target of a symbolic link as written in it, or empty when `path` is not a link.
QByteArray linkText(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the returned count sets the length; a missing path or
    // a plain file gives -1 and so an empty result.
    const ssize_t length = ::readlink(native.constData(), buffer, sizeof(buffer));
    return length > 0 ? QByteArray(buffer, int(length)) : QByteArray();
}

QByteArray hostName()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // One byte of the zeroed buffer is held back, so the name stays terminated even when it fills
    // the rest.
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
        return {};
    return QByteArray(buffer);
}

bool isProcessAlive(qint64 pid)
{
    // kill takes zero and negative numbers as process groups, and a number above INT_MAX would be
    // cut to some other pid by the cast.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 only asks whether the process exists; EPERM means it does, but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool isRealFolder(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool BrowserProfiles::isProfileInUse(const QString &folder)
{
    const QByteArray target = linkText(folder + QStringLiteral("/SingletonLock"));
    // "<host>-<pid>"; host names may hold dashes, the pid never does.
    const qsizetype dash = target.lastIndexOf('-');
    // With "my-box-4711" the last dash is at 6, giving host "my-box" and pid 4711. No link gives
    // -1, and a dash at 0 means an empty host.
    if (dash <= 0)
        return false;
    bool isNumber = false;
    const qint64 pid = target.mid(dash + 1).toLongLong(&isNumber);
    return isNumber && target.left(dash) == hostName() && isProcessAlive(pid);
}

void BrowserProfiles::pruneProfiles(const QString &profilesFolder)
{
    const QDir dir(profilesFolder);
    if (!isRealFolder(profilesFolder))
        return;
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // QDir::Dirs lists links to folders too, so each path is checked again before it may be
        // deleted.
        if (name == defaultProfileName() || !isRealFolder(path) || isProfileInUse(path))
            continue;
        // removeRecursively deletes links themselves and never descends through them.
        QDir(path).removeRecursively();
    }
}

QString BrowserProfiles::chooseProfileFolder(const QString &profilesFolder)
{
    QString folder = profilesFolder + QLatin1Char('/') + defaultProfileName();
    if (isProfileInUse(folder)) {
        folder = profilesFolder + QStringLiteral("/player-") + QString::number(QCoreApplication::applicationPid())
            + QLatin1Char('-') + randomAlphanumeric(6);
    } else {
        for (const char *name : LockNames) {
            const QString lock = folder + QLatin1Char('/') + QLatin1String(name);
            // linkText is empty for anything but a link, so a plain file of the same name stays.
            if (!linkText(lock).isEmpty())
                QFile::remove(lock); // removes the link, not its target
        }
    }
    QDir().mkpath(folder);
    // mkpath leaves existing folders as they are, so the permissions are set afterwards for old
    // and new folders alike.
    QFile::setPermissions(profilesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
