// Cold start of the host with the app module: process start to first frame on screen, and the
// resident memory two seconds after the start. Ten runs; the medians are printed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include "bench_stats.h"

#include <cstdio>
#include <vector>

namespace {

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 10;
    std::vector<double> firstFrameMs;
    std::vector<double> residentMiB;

    for (int run = 0; run < Runs; ++run) {
        QTemporaryDir appData;
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("APPDATA"), appData.path());
        environment.insert(QStringLiteral("TALLOWEN_REPORT_EVENTS"), QStringLiteral("1"));
        host.setProcessEnvironment(environment);

        QElapsedTimer clock;
        clock.start();
        host.start(QStringLiteral(TALLOWEN_HOST_PROGRAM), {QStringLiteral("--windowed")});
        QByteArray output;
        double firstFrame = -1;
        while (clock.elapsed() < 20000 && host.state() != QProcess::NotRunning) {
            host.waitForReadyRead(5);
            output += host.readAllStandardOutput();
            if (output.contains("first-frame\n")) {
                firstFrame = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
        if (firstFrame < 0) {
            std::fprintf(stderr, "run %d: no first frame (%s)\n", run, host.readAllStandardError().constData());
            host.kill();
            host.waitForFinished();
            continue;
        }
        while (clock.elapsed() < 2000)
            QThread::msleep(10);
        const qint64 kib = residentKiB(host.processId());
        host.terminate();
        if (!host.waitForFinished(5000))
            host.kill();
        host.waitForFinished();
        firstFrameMs.push_back(firstFrame);
        if (kib > 0)
            residentMiB.push_back(double(kib) / 1024.0);
    }

    std::printf("startup: process start to first frame, median of %zu runs: %.1f ms\n", firstFrameMs.size(), BenchStats::median(firstFrameMs));
    std::printf("startup: resident memory 2 s after start, median of %zu runs: %.1f MiB\n", residentMiB.size(), BenchStats::median(residentMiB));
    return firstFrameMs.empty() ? 1 : 0;
}
