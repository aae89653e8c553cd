// CPU use of the idle app: the host with the app module, window shown, nothing playing. Measured
// over 60 s while the user counts as active (the pointer moves over the window every few seconds),
// then, without input, over 60 s once the activity watcher has turned inactive (45 s after the
// last input). In % of one core: CPU time of the whole process (all threads) over wall time.
//   idle_cpu_bench [RUNS]   (3 runs by default; the medians are printed)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "bench_stats.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 MeasureMs = 60'000;
constexpr qint64 IdleMs = 45'000;
constexpr qint64 IdleMarginMs = 2'000;
constexpr qint64 PointerEveryMs = 4'000;

// utime + stime of the process, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name may hold blanks; the fields after it are plain.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void movePointer(const QString &xdotool, int step)
{
    if (xdotool.isEmpty())
        return;
    QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(300 + (step % 2) * 40), QStringLiteral("300")});
}

void waitMs(qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QThread::msleep(std::min<qint64>(50, ms - timer.elapsed() + 1));
}

// CPU % of one core over `ms`, moving the pointer meanwhile when asked.
double measure(qint64 pid, qint64 ms, const QString &xdotool, bool input)
{
    const double before = cpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();
    int step = 0;
    while (wall.elapsed() < ms) {
        if (input)
            movePointer(xdotool, ++step);
        waitMs(std::min(PointerEveryMs, ms - wall.elapsed()));
    }
    const double after = cpuSeconds(pid);
    if (before < 0 || after < 0)
        return -1;
    return (after - before) / (double(wall.nsecsElapsed()) / 1e9) * 100.0;
}

struct Run
{
    double activePercent = -1;
    double inactivePercent = -1;
};

Run runOnce(int run, const QString &xdotool)
{
    QTemporaryDir appData;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), appData.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), appData.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("TALLOWEN_KEYRING"), QStringLiteral("off"));
    environment.insert(QStringLiteral("TALLOWEN_REPORT_EVENTS"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(TALLOWEN_HOST_PROGRAM), {QStringLiteral("--windowed")});

    QElapsedTimer started;
    started.start();
    QByteArray output;
    bool shown = false;
    while (started.elapsed() < 20'000 && host.state() != QProcess::NotRunning) {
        host.waitForReadyRead(10);
        output += host.readAllStandardOutput();
        if (output.contains("first-frame\n")) {
            shown = true;
            break;
        }
    }
    Run result;
    if (!shown) {
        std::fprintf(stderr, "run %d: the window never showed (%s)\n", run, host.readAllStandardError().constData());
    } else {
        // The pointer rests over the window from here on: leaving it would take the focus away.
        movePointer(xdotool, 0);
        waitMs(3'000);
        const qint64 pid = host.processId();
        result.activePercent = measure(pid, MeasureMs, xdotool, true);
        waitMs(IdleMs + IdleMarginMs);
        result.inactivePercent = measure(pid, MeasureMs, xdotool, false);
    }
    host.terminate();
    if (!host.waitForFinished(5'000))
        host.kill();
    host.waitForFinished();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        std::printf("idle cpu: xdotool is missing, so no input is given: the active figure covers the first 45 s only in part\n");

    std::vector<double> active;
    std::vector<double> inactive;
    for (int run = 0; run < runs; ++run) {
        const Run result = runOnce(run, xdotool);
        if (result.activePercent >= 0)
            active.push_back(result.activePercent);
        if (result.inactivePercent >= 0)
            inactive.push_back(result.inactivePercent);
        std::printf("idle cpu: run %d: active %.2f %%, inactive %.2f %% of one core\n", run + 1, result.activePercent, result.inactivePercent);
        std::fflush(stdout);
    }
    std::printf("idle cpu: window shown, nothing playing, user active, 60 s, median of %zu runs: %.2f %% of one core\n",
                active.size(), BenchStats::median(active));
    std::printf("idle cpu: window shown, nothing playing, after the activity watcher turned inactive, 60 s, median of %zu runs: %.2f %% of one core\n",
                inactive.size(), BenchStats::median(inactive));
    return active.empty() || inactive.empty() ? 1 : 0;
}
