/*
 * Reads the processor count through Qt and the memory size from meminfo text, parsed apart from
 * the file access.
 */
#include "platform/system/system_info.h"

#include <QFile>
#include <QThread>

int SystemInfo::processorCount()
{
    return QThread::idealThreadCount();
}

std::optional<double> SystemInfo::totalMemoryGiB(const QString &meminfoPath)
{
    QFile file(meminfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is small; a cap keeps a strange one from costing anything.
    return memTotalGiB(file.read(64 * 1024));
}

std::optional<double> SystemInfo::memTotalGiB(const QByteArray &meminfo)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        // Skips the 9 characters of "MemTotal:" and folds the padding, leaving number and unit.
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        if (parts.size() != 2 || parts[1] != "kB")
            return std::nullopt;
        bool ok = false;
        const qulonglong kib = parts[0].toULongLong(&ok);
        if (!ok || kib == 0)
            return std::nullopt;
        // For example, 16777216 kB * 1024 / 2^30 gives 16.0.
        return double(kib) * 1024.0 / double(1ull << 30);
    }
    return std::nullopt;
}
