#include "core/errors/error_log.h"

#include "core/appdata/safe_file.h"
#include "core/time/clock.h"
#include "platform/paths/app_data_base.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Redacted = QStringLiteral("<redacted>");

const QString SecretNames = QStringLiteral(
    "code|code_verifier|code_challenge|access_token|refresh_token|id_token|token|key|api_key|apikey|client_secret|password");

} // namespace

ErrorLog::ErrorLog(const QString &path)
    : ErrorLog(path, Clock::system())
{
}

ErrorLog::ErrorLog(const QString &path, Clock &clock)
    : m_path(path)
    , m_clock(&clock)
{
}

QString ErrorLog::defaultPath()
{
    return appDataBasePath() + QStringLiteral("/Tallowen/errors.log");
}

QString ErrorLog::redact(const QString &text)
{
    // name=value in URLs and form bodies.
    static const QRegularExpression query(QStringLiteral("(?<![A-Za-z0-9_])(%1)=[^&\\s#\"']*").arg(SecretNames),
                                          QRegularExpression::CaseInsensitiveOption);
    // "name": "value" in JSON bodies.
    static const QRegularExpression json(QStringLiteral("(\"(?:%1)\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"").arg(SecretNames),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral("\\b(Bearer|Basic)\\s+[A-Za-z0-9._~+/=-]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(query, QStringLiteral("\\1=") + Redacted);
    result.replace(json, QStringLiteral("\\1\"") + Redacted + QLatin1Char('"'));
    result.replace(bearer, QStringLiteral("\\1 ") + Redacted);
    return result;
}

void ErrorLog::cutToSecondHalf() const
{
    const std::optional<QByteArray> content = SafeFile::read(m_path);
    if (!content)
        return;
    // Cut at the first line break after the middle, on bytes: a bad byte in the old half can't
    // make the cut fail, and no entry starts mid-line.
    const qsizetype middle = content->size() / 2;
    const qsizetype lineBreak = content->indexOf('\n', middle);
    const QByteArray kept = lineBreak < 0 ? content->mid(middle) : content->mid(lineBreak + 1);
    SafeFile::replace(m_path, kept);
}

void ErrorLog::append(const QString &error, const QString &stack) const noexcept
{
    // Messages arrive from any thread; a cut and an append must never interleave.
    static QMutex writing;
    try {
        QMutexLocker lock(&writing);
        const QString folder = QFileInfo(m_path).absolutePath();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);

        const QByteArray nativePath = QFile::encodeName(m_path);
        struct stat info {};
        if (::lstat(nativePath.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > MaxBytes)
            cutToSecondHalf();

        const QString time = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const QString entry = time + QStringLiteral("  ") + redact(error) + QLatin1Char('\n')
            + (stack.isEmpty() ? QStringLiteral("null") : redact(stack)) + QStringLiteral("\n\n");
        const QByteArray bytes = entry.toUtf8();

        const int fd = ::open(nativePath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
            qsizetype done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += n;
            }
        }
        ::close(fd);
    } catch (...) {
    }
}
