#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the machine offers: its processors and its installed memory.
class SystemInfo
{
public:
    // The logical processors the system reports.
    static int processorCount();
    // Installed physical memory in GiB (2^30 bytes), from /proc/meminfo; none when it cannot be read.
    static std::optional<double> totalMemoryGiB(const QString &meminfoPath = QStringLiteral("/proc/meminfo"));
    // The "MemTotal:" line of a meminfo text, in GiB; none when it is missing or not a size in kB.
    static std::optional<double> memTotalGiB(const QByteArray &meminfo);
};
