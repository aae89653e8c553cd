/*
 * Searches the command lines under /proc for the script's path, so it needs a Linux-style /proc; a
 * process whose command line cannot be opened is passed over.
 */
#include "support/updates/installer_processes.h"

#include <QDir>
#include <QFile>

bool installerRunning(const QString &scriptPath)
{
    const QByteArray script = QFile::encodeName(scriptPath);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(script))
            return true;
    }
    return false;
}
