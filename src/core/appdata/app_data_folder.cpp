/*
 * Opens the app's data folder and hands out checked paths and protected files inside it.
 * openAppDataFolder() migrates legacy folders and creates the private folder on a worker thread,
 * then opens the protector and joins both in an AppDataFolder. Copies of that object share one
 * protector.
 */
#include "core/appdata/app_data_folder.h"

#include "core/appdata/folder_migration.h"
#include "platform/paths/app_data_base.h"
#include "platform/protect/data_protector.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtConcurrent>

#include <sys/stat.h>

AppDataFolder::AppDataFolder(const QString &path, std::shared_ptr<DataProtector> protector)
    : m_path(path)
    , m_protector(std::move(protector))
{
}

// A folder that was never opened has an empty path and throws here as well. The test for ".."
// matches anywhere, so "a..b" is refused too.
QString AppDataFolder::file(const QString &name) const
{
    if (m_path.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String(".."))
        || name.contains(QChar(u'\0')) || name == QLatin1String("."))
        throw std::invalid_argument("not a file name inside the app data folder: " + name.toStdString());
    return m_path + QLatin1Char('/') + name;
}

ProtectedFile AppDataFolder::protectedFile(const QString &name) const
{
    return ProtectedFile(file(name), m_protector);
}

bool AppDataFolder::forgetProtectedData() const
{
    if (m_path.isEmpty())
        return false;
    bool removedAll = true;
    QDir folder(m_path);
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : files) {
        bool sealed = info.fileName().contains(QLatin1String(".unreadable-"));
        // Copies moved aside are known by name alone, since a damaged one may no longer pass
        // isBlob().
        if (!sealed) {
            QFile file(info.filePath());
            sealed = file.open(QIODevice::ReadOnly) && DataProtector::isBlob(file.read(64));
        }
        if (sealed && !QFile::remove(info.filePath()))
            removedAll = false;
    }
    // While a file is left over the protector is not reset, so the caller can try again.
    if (!removedAll)
        return false;
    return m_protector && m_protector->startAfresh();
}

QString AppDataFolder::encodeName(const QString &id)
{
    // Dot and tilde are encoded explicitly because percent-encoding normally leaves them alone:
    // "../x" becomes "%2E%2E%2Fx", which file() accepts.
    return QString::fromLatin1(QUrl::toPercentEncoding(id, QByteArrayLiteral("-_"), QByteArrayLiteral(".~")));
}

QStringList legacyAppDataFolderNames()
{
    // The Linux build's own earlier name first, then the one the Windows build used.
    return {QStringLiteral("QuorvexQt"), QStringLiteral("QuorvexFlutter")};
}

namespace {

bool createPrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    // mkpath() also succeeds for a folder that already exists, with whatever mode it has, so the
    // mode is set each time.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

QCoro::Task<AppDataFolder> openAppDataFolder(DataProtector::Options protection)
{
    const QString base = appDataBasePath();
    const QString path = base + QStringLiteral("/Tallowen");
    const QString temp = QDir::tempPath();
    // Moving or copying a large legacy folder must not hold up the event loop.
    // (The future is named: g++ 12 destroys a temporary's captures across co_await too early.)
    QFuture<bool> preparing = QtConcurrent::run([base, path, temp] {
        for (const QString &legacy : legacyAppDataFolderNames())
            migrateLegacyFolder(base + QLatin1Char('/') + legacy, path);
        migrateLegacyFolder(temp + QStringLiteral("/quorvex_audio"), temp + QStringLiteral("/tallowen_audio"));
        // Comes after the migration so that a folder renamed into place gets the private mode as
        // well.
        return createPrivateFolder(path);
    });
    const bool created = co_await preparing;
    if (!created)
        throw AppDataError(QStringLiteral("Tallowen could not create its data folder %1.").arg(path).toStdString());
    protection.sealedFolder = path;
    std::shared_ptr<DataProtector> protector = co_await DataProtector::open(std::move(protection));
    co_return AppDataFolder(path, std::move(protector));
}
