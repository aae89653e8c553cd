// Cold start of the host with the app module: process start to first frame on screen, and the
// resident memory after the start. Ten runs each on an empty app data folder and on one whose
// library holds 5,000 liked songs; the medians are printed.

#include "core/appdata/app_data_folder.h"
#include "core/records/track.h"
#include "app/store/library_state.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "bench_stats.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 10;
constexpr int LibrarySongs = 5000;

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

struct Series {
    std::vector<double> firstFrameMs;
    std::vector<double> resident2sMiB;
    std::vector<double> resident5sMiB;
};

void useAppData(const QString &path)
{
    qputenv("APPDATA", path.toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/config")).toUtf8());
    qputenv("TALLOWEN_KEYRING", "off");
}

// Writes likes.json the way the app keeps it, under the folder's own key.
void seedLibrary(const QString &path)
{
    useAppData(path);
    const AppDataFolder folder = QCoro::waitFor(openAppDataFolder());
    QList<Track> likes;
    likes.reserve(LibrarySongs);
    for (int i = 0; i < LibrarySongs; ++i) {
        Track track;
        track.id = QStringLiteral("song%1").arg(i);
        track.title = QStringLiteral("Song number %1").arg(i);
        track.artist = QStringLiteral("Artist %1").arg(i % 400);
        track.artistId = QStringLiteral("artist%1").arg(i % 400);
        track.artwork = QStringLiteral("https://example.com/art/%1.jpg").arg(i);
        likes.append(track);
    }
    LibraryState::saveLikes(folder, likes);
}

void runOnce(const QString &appData, Series &series, int run)
{
    useAppData(appData);
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
        return;
    }
    while (clock.elapsed() < 2000)
        QThread::msleep(10);
    const qint64 kib2 = residentKiB(host.processId());
    while (clock.elapsed() < 5000)
        QThread::msleep(10);
    const qint64 kib5 = residentKiB(host.processId());
    host.terminate();
    if (!host.waitForFinished(5000))
        host.kill();
    host.waitForFinished();
    series.firstFrameMs.push_back(firstFrame);
    if (kib2 > 0)
        series.resident2sMiB.push_back(double(kib2) / 1024.0);
    if (kib5 > 0)
        series.resident5sMiB.push_back(double(kib5) / 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Series empty;
    Series library;
    QTemporaryDir libraryData;
    seedLibrary(libraryData.path());

    for (int run = 0; run < Runs; ++run) {
        QTemporaryDir appData;
        runOnce(appData.path(), empty, run);
        // The same library for every run; each start reads it again from disk.
        runOnce(libraryData.path(), library, run);
    }

    std::printf("startup: process start to first frame, median of %zu runs: %.1f ms\n", empty.firstFrameMs.size(), BenchStats::median(empty.firstFrameMs));
    std::printf("startup: resident memory 2 s after start, median of %zu runs: %.1f MiB\n", empty.resident2sMiB.size(), BenchStats::median(empty.resident2sMiB));
    std::printf("startup, empty library: resident memory 5 s after start, median of %zu runs: %.1f MiB\n", empty.resident5sMiB.size(), BenchStats::median(empty.resident5sMiB));
    std::printf("startup, %d-song library: process start to first frame, median of %zu runs: %.1f ms\n", LibrarySongs, library.firstFrameMs.size(), BenchStats::median(library.firstFrameMs));
    std::printf("startup, %d-song library: resident memory 5 s after start, median of %zu runs: %.1f MiB\n", LibrarySongs, library.resident5sMiB.size(), BenchStats::median(library.resident5sMiB));
    return empty.firstFrameMs.empty() || library.firstFrameMs.empty() ? 1 : 0;
}
