#pragma once

// Shared by the benchmarks: the median of a set of figures, the median time of a piece of work, and
// the process's resident memory.

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

namespace BenchStats {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs `work` `runs` times and gives the median wall time of one run in microseconds.
template<typename Work>
double medianMicroseconds(int runs, Work work)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return median(std::move(times));
}

// VmRSS of /proc/self/status in KiB; 0 when it cannot be read.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace BenchStats
