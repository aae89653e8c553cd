/*
 * Reads small regular files whole and replaces files so that a reader sees either the old or the
 * new content. replace() depends on its order: write a temporary file, flush it, close it, rename
 * it over the target, then flush the folder. Descriptor closes the file on each early exit.
 */
#include "core/appdata/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sole owner of a file descriptor; a copy would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool closeChecked()
    {
        const int fd = m_fd;
        // Cleared before closing, so the destructor cannot close the number again even when
        // close() reports an error.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads errno, so it has to be called directly after the failed system call.
[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw std::runtime_error(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))).toStdString());
}

} // namespace

std::optional<QByteArray> SafeFile::read(const QString &path)
{
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    // Checks the opened file rather than the path, so what is tested is what gets read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxReadBytes)
        return std::nullopt;
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        // The file can grow after fstat(), so the limit is enforced again for each chunk.
        if (data.size() + n > MaxReadBytes)
            return std::nullopt;
        data.append(buffer, n);
    }
    return data;
}

void SafeFile::replace(const QString &path, const QByteArray &content)
{
    const QString temp = path + QStringLiteral(".tmp");
    const QByteArray nativeTemp = QFile::encodeName(temp);
    Descriptor fd(::open(nativeTemp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        fail(QStringLiteral("Cannot create"), temp);
    // A leftover temporary file may have been made with a wider mode.
    ::fchmod(fd.get(), 0600);
    qsizetype done = 0;
    while (done < content.size()) {
        // write() may take only part: of 100000 bytes it might accept 65536, and the next round
        // sends the remaining 34464.
        const ssize_t n = ::write(fd.get(), content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("Cannot write"), temp);
        done += n;
    }
    if (::fsync(fd.get()) != 0 || !fd.closeChecked())
        fail(QStringLiteral("Cannot flush"), temp);
    if (::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0)
        fail(QStringLiteral("Cannot replace"), path);
    syncFolder(QFileInfo(path).absolutePath());
}

bool SafeFile::exists(const QString &path)
{
    struct stat info {};
    // A dangling link counts as existing; read() then refuses it, so ProtectedFile reports it as
    // unreadable, not missing.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void SafeFile::syncFolder(const QString &folder)
{
    // The rename is only durable once the folder's own entry list has reached the disk.
    Descriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}
