#include "platform/browser/launch_page.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray pageFor(const QUrl &target)
{
    // Only our own loopback addresses come here; they are encoded all the same, so no quote or
    // angle bracket can reach the page.
    const QByteArray address = target.toEncoded(QUrl::FullyEncoded).toPercentEncoding(":/?&=%");
    return QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                             "<meta name=\"referrer\" content=\"no-referrer\">\n"
                             "<meta http-equiv=\"refresh\" content=\"0;url=")
        + address + QByteArrayLiteral("\">\n<title>Tallowen Player</title></head>\n<body><script>location.replace(\"")
        + address + QByteArrayLiteral("\");</script></body></html>\n");
}

} // namespace

QUrl LaunchPage::write(const QString &profileFolder, const QUrl &target)
{
    if (profileFolder.isEmpty() || !target.isValid())
        return {};
    const QString path = QDir(profileFolder).filePath(fileName());
    const QByteArray native = QFile::encodeName(path);
    // A leftover page (or anything planted in its place) goes first; the new one is made 0600.
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const QByteArray page = pageFor(target);
    qsizetype done = 0;
    bool written = true;
    while (done < page.size()) {
        const ssize_t n = ::write(fd, page.constData() + done, size_t(page.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 || !written) {
        ::unlink(native.constData());
        return {};
    }
    return QUrl::fromLocalFile(path);
}

void LaunchPage::remove(const QString &profileFolder)
{
    if (!profileFolder.isEmpty())
        QFile::remove(QDir(profileFolder).filePath(fileName()));
}
