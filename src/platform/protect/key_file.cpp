/*
 * Keeps the key on disk through POSIX calls that check links, owner and permissions. `create`
 * prepares the folder, writes a temporary file and links it to the final name, turning to `read`
 * when the link fails. Both return either a whole key or none.
 */
#include "platform/protect/key_file.h"

#include "platform/protect/data_protector.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// A write may store only part of the data: after 20 of 32 bytes the next round writes 12 from
// offset 20. Interrupted calls are repeated.
bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The folder exists, is a real folder of ours, and only we can enter it.
bool preparePrivateFolder(const QString &folder)
{
    // Only the parents are made here; `mkdir` makes the folder itself, so it is private from the
    // start.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray native = nativePath(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // The folder may have existed already, so `lstat` looks at the entry itself and rejects a link
    // or another user's folder.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

} // namespace

KeyFile::KeyFile(const QString &folder)
    : m_folder(folder)
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tallowen");
    m_path = m_folder + QStringLiteral("/data-protection.key");
}

std::optional<QByteArray> KeyFile::read() const
{
    const int fd = ::open(nativePath(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> key;
    struct stat info {};
    // The checks use the open descriptor, so they concern the same file that is then read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_size == DataProtector::KeySize) {
        if (info.st_mode & 077)
            ::fchmod(fd, 0600);
        QByteArray data(DataProtector::KeySize, Qt::Uninitialized);
        if (::pread(fd, data.data(), size_t(data.size()), 0) == DataProtector::KeySize)
            key = data;
    }
    ::close(fd);
    return key;
}

std::optional<QByteArray> KeyFile::create(const QByteArray &key) const
{
    if (key.size() != DataProtector::KeySize || !preparePrivateFolder(m_folder))
        return std::nullopt;
    // The temporary file lies in the same folder because hard links can't cross file systems. A
    // leftover of the same name is removed first, as O_EXCL would refuse it.
    const QByteArray temp = nativePath(m_path + QStringLiteral(".tmp.%1").arg(::getpid()));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    // Flushed before linking, so the final name isn't given to a key that may not have reached the
    // disk.
    const bool written = writeAll(fd, key) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return std::nullopt;
    }
    // link() never replaces: when another start made a key first, that key wins and ours is dropped.
    const bool linked = ::link(temp.constData(), nativePath(m_path).constData()) == 0;
    ::unlink(temp.constData());
    if (!linked)
        return read();
    // Flushing the folder makes the new name itself last through a crash.
    const int folderFd = ::open(nativePath(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return key;
}
