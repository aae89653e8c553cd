// Side by side with the desktop players people already use: the release build of Tallowen,
// Strawberry and Elisa in one run, each start under its own X server (Xvfb, so the scene graph
// draws with Mesa's software rasterizer), its own sound server (PulseAudio with a null sink) and
// its own session bus, with a fresh HOME. Per start:
//   first window  exec to the first viewable top-level window owned by the process or a child
//   PSS           Pss of smaps_rollup summed over the process tree, 5 s after the window
//   CPU           utime + stime (reaped children included) of the tree from 5 to 35 s after the
//                 window, in % of one core
// and for Tallowen, which reports its frames and its activity watcher on standard output: the
// frames drawn and the CPU over the 10 s after the watcher turned inactive, and the CPU from 60 s
// after the window on. Tallowen starts on two session buses: one whose keyring (gnome-keyring) is
// activated on demand, as on a desktop where nothing has asked it yet, and one without any
// keyring. On the first nobody answers the keyring's prompt, so the shell comes only when the
// keyring's wait runs out: the watcher's figures come from the second. Strawberry and Elisa run on
// the first. The medians over the runs are printed with the ratios to Strawberry's and the goals.
//   desktop_bench [RUNS]   (5 runs by default)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include "bench_stats.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr qint64 WindowTimeoutMs = 60'000;
constexpr qint64 SettleMs = 5'000;
constexpr qint64 CpuWindowMs = 30'000;
// The watcher turns inactive 45 s after the last input; nobody touches the window here.
constexpr qint64 InactiveTimeoutMs = 90'000;
constexpr qint64 InactiveMarginMs = 1'000;
constexpr qint64 InactiveWindowMs = 10'000;
constexpr qint64 LateFromMs = 60'000;
constexpr qint64 LateWindowMs = 10'000;

void waitMs(qint64 ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// ---------------------------------------------------------------- the process tree, from /proc

struct ProcStat
{
    qint64 parent = -1;
    qint64 ticks = 0; // utime + stime + cutime + cstime
};

std::optional<ProcStat> readStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // The command name may hold blanks and brackets; the fields after its last ')' are plain.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 15)
        return std::nullopt;
    ProcStat stat;
    stat.parent = fields[1].toLongLong();
    stat.ticks = fields[11].toLongLong() + fields[12].toLongLong() + fields[13].toLongLong() + fields[14].toLongLong();
    return stat;
}

// The process and every live descendant.
std::set<qint64> treeOf(qint64 root)
{
    std::map<qint64, qint64> parents;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        if (const std::optional<ProcStat> stat = readStat(pid))
            parents[pid] = stat->parent;
    }
    std::set<qint64> tree;
    if (parents.count(root))
        tree.insert(root);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto &[pid, parent] : parents) {
            if (!tree.count(pid) && tree.count(parent)) {
                tree.insert(pid);
                grew = true;
            }
        }
    }
    return tree;
}

qint64 ticksOf(const std::set<qint64> &pids)
{
    qint64 sum = 0;
    for (qint64 pid : pids) {
        if (const std::optional<ProcStat> stat = readStat(pid))
            sum += stat->ticks;
    }
    return sum;
}

qint64 pssKiBOf(const std::set<qint64> &pids)
{
    qint64 sum = 0;
    for (qint64 pid : pids) {
        QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                sum += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return sum;
}

double cpuPercent(qint64 ticks, qint64 wallNs)
{
    return wallNs > 0 ? double(ticks) / double(sysconf(_SC_CLK_TCK)) / (double(wallNs) / 1e9) * 100.0 : -1;
}

// ---------------------------------------------------------------- the windows on the display

class Display
{
public:
    explicit Display(int number)
        : m_connection(xcb_connect(QStringLiteral(":%1").arg(number).toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            m_pidAtom = atom->atom;
            free(atom);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool ok() const { return !xcb_connection_has_error(m_connection) && m_pidAtom != XCB_NONE; }

    // A viewable top-level window whose _NET_WM_PID is one of `pids`.
    bool viewableWindowOf(const std::set<qint64> &pids) const
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return false;
        bool found = false;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t *attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable)
                continue;
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, children[i], m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (property && xcb_get_property_value_length(property) == 4)
                found = pids.count(*static_cast<const uint32_t *>(xcb_get_property_value(property))) > 0;
            free(property);
        }
        free(tree);
        return found;
    }

private:
    xcb_connection_t *m_connection;
    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_window_t m_root = XCB_NONE;
};

// ---------------------------------------------------------------- one start's own session

bool waitForFile(const QString &path, qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path)) {
        if (waited.elapsed() > ms)
            return false;
        waitMs(10);
    }
    return true;
}

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// An X server, a sound server with a null sink and a session bus, with a fresh HOME. With
// `keyring` the bus starts the desktop's services on demand (the Secret Service among them);
// without, it knows no service at all.
class Session
{
public:
    ~Session() { stop(); }

    bool start(bool keyring)
    {
        if (!m_dir.isValid())
            return false;
        const QString path = m_dir.path();
        for (const char *sub : {"home", "run", "pulse-home", "no-services"})
            QDir(path).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(path + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString home = path + QStringLiteral("/home");
        const QString runtime = path + QStringLiteral("/run");

        // The X server, on the first display number that is free.
        for (m_display = 140; m_display < 240; ++m_display) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(m_display)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_display)))
                continue;
            QProcessEnvironment tagged = QProcessEnvironment::systemEnvironment();
            tagged.insert(QStringLiteral("DESKTOP_BENCH_TAG"), QString::fromLatin1(m_tag));
            m_xvfb.setProcessEnvironment(tagged);
            m_xvfb.setStandardOutputFile(QProcess::nullDevice());
            m_xvfb.setStandardErrorFile(QProcess::nullDevice());
            m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(m_display), QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                   QStringLiteral("-noreset")});
            if (m_xvfb.waitForStarted(5000) && waitForFile(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_display), 5000) && m_xvfb.state() == QProcess::Running)
                break;
            stopProcess(m_xvfb);
        }
        if (m_xvfb.state() != QProcess::Running)
            return fail("the X server did not start");

        QProcessEnvironment base;
        base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        base.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        base.insert(QStringLiteral("DESKTOP_BENCH_TAG"), QString::fromLatin1(m_tag));

        // The sound server, with one null sink.
        QProcessEnvironment pulseEnvironment = base;
        pulseEnvironment.insert(QStringLiteral("HOME"), path + QStringLiteral("/pulse-home"));
        m_pulse.setProcessEnvironment(pulseEnvironment);
        m_pulse.setStandardOutputFile(QProcess::nullDevice());
        m_pulse.setStandardErrorFile(QProcess::nullDevice());
        const QString pulseSocket = runtime + QStringLiteral("/pulse-native");
        m_pulse.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"),
                       QStringLiteral("--load=module-null-sink sink_name=bench"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + pulseSocket});
        if (!m_pulse.waitForStarted(5000) || !waitForFile(pulseSocket, 10000))
            return fail("the sound server did not start");

        // The session bus.
        const QString busSocket = runtime + QStringLiteral("/bus");
        QStringList busArguments{QStringLiteral("--nofork"), QStringLiteral("--nopidfile")};
        if (keyring) {
            busArguments << QStringLiteral("--session") << QStringLiteral("--address=unix:path=") + busSocket;
        } else {
            const QString config = path + QStringLiteral("/bus.conf");
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly))
                return fail("the bus configuration could not be written");
            file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                      "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                      "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                      "<servicedir>%2</servicedir><policy context=\"default\">"
                                      "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                      "<allow own=\"*\"/></policy></busconfig>\n")
                           .arg(busSocket, path + QStringLiteral("/no-services"))
                           .toUtf8());
            file.close();
            busArguments << QStringLiteral("--config-file=") + config;
        }
        m_environment = base;
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("USER"), QStringLiteral("bench"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        m_environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(m_display));
        m_environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + pulseSocket);
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + busSocket);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_bus.setProcessEnvironment(m_environment);
        m_bus.setStandardOutputFile(QProcess::nullDevice());
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        m_bus.start(QStringLiteral("dbus-daemon"), busArguments);
        if (!m_bus.waitForStarted(5000) || !waitForFile(busSocket, 5000))
            return fail("the session bus did not start");
        return true;
    }

    void stop()
    {
        // What the bus started on demand (the keyring, its prompter, the accessibility bus) left
        // the bus's process tree as it started; it carries the session's tag.
        for (qint64 pid : tagged()) {
            if (pid != m_bus.processId() && pid != m_pulse.processId() && pid != m_xvfb.processId())
                ::kill(pid_t(pid), SIGTERM);
        }
        stopProcess(m_bus);
        stopProcess(m_pulse);
        stopProcess(m_xvfb);
        for (qint64 pid : tagged())
            ::kill(pid_t(pid), SIGKILL);
    }

    int display() const { return m_display; }
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    // The processes whose environment holds this session's tag: all it started, and nothing else.
    std::set<qint64> tagged() const
    {
        std::set<qint64> pids;
        const QByteArray tag = "DESKTOP_BENCH_TAG=" + m_tag;
        for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = name.toLongLong(&number);
            if (!number || pid == QCoreApplication::applicationPid())
                continue;
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(tag))
                pids.insert(pid);
        }
        return pids;
    }

    bool fail(const char *what)
    {
        std::fprintf(stderr, "desktop bench: %s\n", what);
        return false;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/desktop-bench-XXXXXX")};
    QByteArray m_tag = QFileInfo(m_dir.path()).fileName().toLatin1();
    int m_display = -1;
    QProcess m_xvfb;
    QProcess m_pulse;
    QProcess m_bus;
    QProcessEnvironment m_environment;
};

// ---------------------------------------------------------------- one start of a player

struct Player
{
    const char *name;
    QString program;
    QStringList arguments;
    bool reportsEvents = false; // Tallowen: "frame" and "inactive" on standard output
};

struct Figures
{
    double firstWindowMs = NAN;
    double pssMiB = NAN;
    double cpuPercent = NAN;
    double inactiveCpuPercent = NAN;
    double inactiveFrames = NAN;
    double lateCpuPercent = NAN;
    double lateFrames = NAN;
};

// The lines the player writes on standard output, read as they come.
class Reports
{
public:
    explicit Reports(QProcess &process)
        : m_process(process)
    {
    }

    void pump(qint64 ms)
    {
        QElapsedTimer waited;
        waited.start();
        do {
            if (m_process.state() != QProcess::Running) {
                waitMs(ms - waited.elapsed());
                return;
            }
            m_process.waitForReadyRead(int(std::clamp<qint64>(ms - waited.elapsed(), 1, 50)));
            m_pending += m_process.readAllStandardOutput();
            qsizetype end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                const QByteArray line = m_pending.left(end);
                m_pending.remove(0, end + 1);
                if (line == "frame")
                    ++m_frames;
                else if (line == "inactive")
                    m_inactive = true;
                else if (line == "active")
                    m_inactive = false;
            }
        } while (waited.elapsed() < ms);
    }

    qint64 frames() const { return m_frames; }
    bool inactive() const { return m_inactive; }

private:
    QProcess &m_process;
    QByteArray m_pending;
    qint64 m_frames = 0;
    bool m_inactive = false;
};

// What one start measures past the first window and the memory: the CPU from 5 to 35 s, and for a
// player that reports its watcher, the 10 s once it is inactive and the CPU from 60 s on.
enum class Depth { WindowAndMemory, Cpu, Watcher };

Figures runOnce(const Player &player, bool keyring, Depth depth)
{
    Figures figures;
    Session session;
    if (!session.start(keyring))
        return figures;
    Display display(session.display());
    if (!display.ok()) {
        std::fprintf(stderr, "desktop bench: no connection to the X server\n");
        return figures;
    }
    QProcessEnvironment environment = session.environment();
    if (player.reportsEvents)
        environment.insert(QStringLiteral("TALLOWEN_REPORT_EVENTS"), QStringLiteral("1"));
    QProcess app;
    app.setProcessEnvironment(environment);
    // Standard output stays a pipe for every player, so the waits below block on it.
    app.setStandardErrorFile(QProcess::nullDevice());
    Reports reports(app);

    QElapsedTimer clock;
    clock.start();
    app.start(player.program, player.arguments);
    if (!app.waitForStarted(10000)) {
        std::fprintf(stderr, "desktop bench: %s did not start\n", player.name);
        return figures;
    }
    const qint64 pid = app.processId();
    std::set<qint64> tree{pid};
    QElapsedTimer treeAge;
    treeAge.start();
    while (!display.viewableWindowOf(tree)) {
        if (app.state() != QProcess::Running || clock.elapsed() > WindowTimeoutMs) {
            std::fprintf(stderr, "desktop bench: %s showed no window\n", player.name);
            stopProcess(app);
            return figures;
        }
        if (treeAge.elapsed() > 100) {
            tree = treeOf(pid);
            treeAge.restart();
        }
        reports.pump(2);
    }
    figures.firstWindowMs = double(clock.nsecsElapsed()) / 1e6;
    QElapsedTimer shown;
    shown.start();

    reports.pump(SettleMs - shown.elapsed());
    if (app.state() != QProcess::Running) {
        std::fprintf(stderr, "desktop bench: %s ended %.1f s after its window (exit status %d)\n", player.name,
                     double(shown.elapsed()) / 1000.0, app.exitCode());
        return figures;
    }
    figures.pssMiB = double(pssKiBOf(treeOf(pid))) / 1024.0;
    if (depth != Depth::WindowAndMemory) {
        const auto cpuOver = [&](qint64 ms) {
            const qint64 before = ticksOf(treeOf(pid));
            QElapsedTimer wall;
            wall.start();
            reports.pump(ms);
            return cpuPercent(ticksOf(treeOf(pid)) - before, wall.nsecsElapsed());
        };
        figures.cpuPercent = cpuOver(CpuWindowMs);
        if (player.reportsEvents && depth == Depth::Watcher) {
            while (!reports.inactive() && clock.elapsed() < InactiveTimeoutMs && app.state() == QProcess::Running)
                reports.pump(100);
            if (reports.inactive()) {
                reports.pump(InactiveMarginMs);
                const qint64 framesBefore = reports.frames();
                figures.inactiveCpuPercent = cpuOver(InactiveWindowMs);
                figures.inactiveFrames = double(reports.frames() - framesBefore);
            } else {
                std::fprintf(stderr, "desktop bench: %s never reported the watcher inactive\n", player.name);
            }
            reports.pump(LateFromMs - shown.elapsed());
            const qint64 framesBefore = reports.frames();
            figures.lateCpuPercent = cpuOver(LateWindowMs);
            figures.lateFrames = double(reports.frames() - framesBefore);
        }
    }
    // The player and whatever it started.
    const std::set<qint64> left = treeOf(pid);
    stopProcess(app);
    for (qint64 child : left) {
        if (child != pid && ::kill(pid_t(child), 0) == 0)
            ::kill(pid_t(child), SIGKILL);
    }
    return figures;
}

// ---------------------------------------------------------------- medians and the table

struct Series
{
    std::map<const char *, std::vector<double>> values;

    void add(const Figures &figures)
    {
        const std::pair<const char *, double> all[] = {{"window", figures.firstWindowMs},     {"pss", figures.pssMiB},
                                                       {"cpu", figures.cpuPercent},           {"inactiveCpu", figures.inactiveCpuPercent},
                                                       {"inactiveFrames", figures.inactiveFrames}, {"lateCpu", figures.lateCpuPercent},
                                                       {"lateFrames", figures.lateFrames}};
        for (const auto &[name, value] : all) {
            if (!std::isnan(value))
                values[name].push_back(value);
        }
    }
    double median(const char *name) const
    {
        const auto found = values.find(name);
        return found == values.end() || found->second.empty() ? NAN : BenchStats::median(found->second);
    }
    QString all(const char *name, int decimals) const
    {
        QStringList parts;
        const auto found = values.find(name);
        if (found != values.end()) {
            for (double value : found->second)
                parts << QString::number(value, 'f', decimals);
        }
        return parts.join(QLatin1Char(','));
    }
};

Series measure(const Player &player, bool keyring, Depth depth, int runs)
{
    Series series;
    for (int run = 0; run < runs; ++run) {
        const Figures figures = runOnce(player, keyring, depth);
        std::fprintf(stderr, "  %s%s run %d: window %.0f ms, PSS %.1f MiB, CPU %.2f %%, inactive %.2f %% %g frames, from 60 s %.2f %% %g frames\n",
                     player.name, keyring ? "" : " (no keyring)", run + 1, figures.firstWindowMs, figures.pssMiB,
                     figures.cpuPercent, figures.inactiveCpuPercent, figures.inactiveFrames, figures.lateCpuPercent,
                     figures.lateFrames);
        series.add(figures);
    }
    return series;
}

QString cell(double value, int decimals, const char *unit)
{
    return std::isnan(value) ? QStringLiteral("n/a") : QString::number(value, 'f', decimals) + QLatin1String(unit);
}

QString ratio(double ours, double theirs)
{
    return std::isnan(ours) || std::isnan(theirs) || theirs <= 0 ? QStringLiteral("n/a") : QString::number(ours / theirs, 'f', 2);
}

const char *verdict(bool met, double value)
{
    return std::isnan(value) ? "not measured" : met ? "met" : "MISSED";
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : NAN;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    for (const char *tool : {"Xvfb", "pulseaudio", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("desktop bench: %s is missing\n", tool);
            return 0;
        }
    }
    const Player tallowen{"Tallowen", QStringLiteral(TALLOWEN_HOST_PROGRAM), {}, true};
    const Player strawberry{"Strawberry", QStandardPaths::findExecutable(QStringLiteral("strawberry")), {}};
    const Player elisa{"Elisa", QStandardPaths::findExecutable(QStringLiteral("elisa")), {}};

    const double loadBefore = loadAverage();
    std::fprintf(stderr, "desktop bench: %d runs each, load average %.2f\n", runs, loadBefore);
    // On the session whose keyring starts on demand nobody answers the keyring's prompt, so the
    // shell comes when the keyring's wait runs out; the watcher's figures come from the session
    // without a keyring, where the shell is there at once.
    const Series ours = measure(tallowen, true, Depth::Cpu, runs);
    const Series oursWithoutKeyring = measure(tallowen, false, Depth::Watcher, runs);
    const Series theirs = strawberry.program.isEmpty() ? Series() : measure(strawberry, true, Depth::Cpu, runs);
    const Series kde = elisa.program.isEmpty() ? Series() : measure(elisa, true, Depth::Cpu, runs);
    const double loadAfter = loadAverage();

    const double window = ours.median("window");
    const double windowOff = oursWithoutKeyring.median("window");
    const double pss = ours.median("pss");
    const double pssOff = oursWithoutKeyring.median("pss");
    const double theirWindow = theirs.median("window");
    const double theirPss = theirs.median("pss");
    const double cpu = ours.median("cpu");
    const double cpuOff = oursWithoutKeyring.median("cpu");
    const double inactiveCpu = oursWithoutKeyring.median("inactiveCpu");
    const double inactiveFrames = oursWithoutKeyring.median("inactiveFrames");
    const double lateCpu = oursWithoutKeyring.median("lateCpu");

    std::printf("desktop: medians of %d runs on Xvfb (software rasterizer), load average %.2f before, %.2f after\n", runs,
                loadBefore, loadAfter);
    std::printf("| figure | Tallowen | Strawberry | Elisa | Tallowen / Strawberry |\n|---|---|---|---|---|\n");
    std::printf("| exec to first window, keyring activated on demand | %s | %s | %s | %s |\n", qPrintable(cell(window, 0, " ms")),
                qPrintable(cell(theirWindow, 0, " ms")), qPrintable(cell(kde.median("window"), 0, " ms")),
                qPrintable(ratio(window, theirWindow)));
    std::printf("| exec to first window, no keyring | %s | | | %s |\n", qPrintable(cell(windowOff, 0, " ms")),
                qPrintable(ratio(windowOff, theirWindow)));
    std::printf("| PSS 5 s after the window | %s (%s no keyring) | %s | %s | %s (%s) |\n", qPrintable(cell(pss, 1, " MiB")),
                qPrintable(cell(pssOff, 1, " MiB")), qPrintable(cell(theirPss, 1, " MiB")),
                qPrintable(cell(kde.median("pss"), 1, " MiB")), qPrintable(ratio(pss, theirPss)), qPrintable(ratio(pssOff, theirPss)));
    std::printf("| CPU, window shown, nobody touching it, 5 to 35 s | %s (%s no keyring) | %s | %s | %s |\n",
                qPrintable(cell(cpu, 2, " %")), qPrintable(cell(cpuOff, 2, " %")), qPrintable(cell(theirs.median("cpu"), 2, " %")),
                qPrintable(cell(kde.median("cpu"), 2, " %")), qPrintable(ratio(cpu, theirs.median("cpu"))));
    std::printf("| CPU over 10 s once the watcher is inactive (no keyring) | %s | | | |\n", qPrintable(cell(inactiveCpu, 2, " %")));
    std::printf("| frames drawn in 10 s once the watcher is inactive (no keyring) | %s | | | |\n", qPrintable(cell(inactiveFrames, 0, "")));
    std::printf("| CPU from 60 s on (60 to 70 s, no keyring) | %s | | | |\n", qPrintable(cell(lateCpu, 2, " %")));
    std::printf("| frames drawn from 60 to 70 s (no keyring) | %s | | | |\n", qPrintable(cell(oursWithoutKeyring.median("lateFrames"), 0, "")));
    std::printf("watcher reported inactive in %zu of %d runs without a keyring (within %lld s of the start)\n",
                oursWithoutKeyring.values.count("inactiveCpu") ? oursWithoutKeyring.values.at("inactiveCpu").size() : size_t(0), runs,
                InactiveTimeoutMs / 1000);
    std::printf("runs: Tallowen window %s ms, no keyring %s ms, PSS %s MiB, no keyring %s MiB, CPU %s %%, no keyring %s %%, "
                "inactive %s %%, frames %s, from 60 s %s %% %s frames\n",
                qPrintable(ours.all("window", 0)), qPrintable(oursWithoutKeyring.all("window", 0)), qPrintable(ours.all("pss", 1)),
                qPrintable(oursWithoutKeyring.all("pss", 1)), qPrintable(ours.all("cpu", 2)), qPrintable(oursWithoutKeyring.all("cpu", 2)),
                qPrintable(oursWithoutKeyring.all("inactiveCpu", 2)), qPrintable(oursWithoutKeyring.all("inactiveFrames", 0)),
                qPrintable(oursWithoutKeyring.all("lateCpu", 2)), qPrintable(oursWithoutKeyring.all("lateFrames", 0)));
    std::printf("runs: Strawberry window %s ms, PSS %s MiB, CPU %s %%; Elisa window %s ms, PSS %s MiB, CPU %s %%\n",
                qPrintable(theirs.all("window", 0)), qPrintable(theirs.all("pss", 1)), qPrintable(theirs.all("cpu", 2)),
                qPrintable(kde.all("window", 0)), qPrintable(kde.all("pss", 1)), qPrintable(kde.all("cpu", 2)));
    std::printf("goal first window (keyring activated) <= 0.6 x Strawberry's: %s\n", verdict(window <= 0.6 * theirWindow, window / theirWindow));
    std::printf("goal first window (no keyring) <= 0.6 x Strawberry's: %s\n", verdict(windowOff <= 0.6 * theirWindow, windowOff / theirWindow));
    std::printf("goal PSS 5 s after the window <= 0.6 x Strawberry's: %s (no keyring: %s)\n", verdict(pss <= 0.6 * theirPss, pss / theirPss),
                verdict(pssOff <= 0.6 * theirPss, pssOff / theirPss));
    std::printf("goal CPU 5 to 35 s <= 1 %% of a core (software rasterizer): %s (no keyring: %s)\n", verdict(cpu <= 1.0, cpu),
                verdict(cpuOff <= 1.0, cpuOff));
    std::printf("goal CPU once the watcher is inactive <= 0.3 %%: %s\n", verdict(inactiveCpu <= 0.3, inactiveCpu));
    std::printf("goal 0 frames in 10 s once the watcher is inactive: %s\n", verdict(inactiveFrames == 0, inactiveFrames));
    return 0;
}
