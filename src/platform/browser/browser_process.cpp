#include "platform/browser/browser_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <QCoroTimer>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool groupExists(qint64 group)
{
    return group > 1 && !BrowserProcess::liveGroupMembers(group).isEmpty();
}

void signalGroup(qint64 group, int signal)
{
    // Never a bare pid and never our own group: only the group the child leads.
    if (group > 1 && group != ::getpgrp())
        ::kill(-pid_t(group), signal);
}

// QProcess reports its start and end through the event loop; these wait for them without blocking
// it, and give up after `timeoutMs`.
QCoro::Task<bool> waitUntilStarted(QPointer<QProcess> process, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (process && process->state() == QProcess::Starting && waited.elapsed() < timeoutMs)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    co_return process && process->state() == QProcess::Running;
}

QCoro::Task<bool> waitUntilEnded(QPointer<QProcess> process, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (process && process->state() != QProcess::NotRunning && waited.elapsed() < timeoutMs)
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    co_return !process || process->state() == QProcess::NotRunning;
}

} // namespace

BrowserProcess::BrowserProcess(QObject *parent)
    : QObject(parent)
{
}

BrowserProcess::~BrowserProcess()
{
    if (isRunning())
        signalGroup(m_group, SIGKILL);
    if (m_process) {
        m_process->disconnect(this);
        m_process->waitForFinished(1000);
    }
}

void BrowserProcess::killNow()
{
    if (!m_process)
        return;
    if (isRunning())
        signalGroup(m_group, SIGKILL);
    m_process->waitForFinished(1000);
}

std::optional<QString> BrowserProcess::findBrowserExecutable()
{
    const QString chosen = qEnvironmentVariable("TALLOWEN_BROWSER").trimmed();
    if (!chosen.isEmpty()) {
        const QString found = chosen.contains(QLatin1Char('/')) ? chosen : QStandardPaths::findExecutable(chosen);
        const QFileInfo info(found);
        if (!found.isEmpty() && info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    for (const char *name : {"google-chrome-stable", "google-chrome", "chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return std::nullopt;
}

QStringList BrowserProcess::launchArguments(const LaunchOptions &options)
{
    QStringList arguments = {
        QStringLiteral("--app=") + options.url,
        QStringLiteral("--user-data-dir=") + options.profileFolder,
        QStringLiteral("--autoplay-policy=no-user-gesture-required"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--window-size=460,220"),
        QStringLiteral("--window-position=-32000,-32000"),
        QStringLiteral("--disable-background-timer-throttling"),
        QStringLiteral("--disable-renderer-backgrounding"),
        QStringLiteral("--disable-backgrounding-occluded-windows"),
        QStringLiteral("--disk-cache-size=8388608"),
        // No media keys and no media-control entry of the browser's own: the app has its own.
        QStringLiteral("--disable-features=HardwareMediaKeyHandling,GlobalMediaControls"),
        // The player's profile needs no sync, updates or background fetches.
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        // Never ask the desktop's keyring (a hidden browser cannot show its unlock prompt).
        QStringLiteral("--password-store=basic"),
    };
    if (options.headless)
        arguments << QStringLiteral("--headless");
    if (options.noSandbox)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

QCoro::Task<bool> BrowserProcess::start(LaunchOptions options)
{
    if (m_process)
        co_await close();

    auto process = std::make_unique<QProcess>();
    process->setProgram(options.executable);
    process->setArguments(launchArguments(options));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        // Runs in the child between fork and exec: async-signal-safe calls only.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the app died before the signal was armed
            ::_exit(1);
    });
    QProcess *raw = process.get();
    connect(raw, &QProcess::finished, this, [this, raw] {
        if (m_process.get() == raw)
            Q_EMIT exited();
    });
    m_process = std::move(process);
    m_group = 0;

    raw->start();
    const QPointer<BrowserProcess> self(this);
    auto starting = waitUntilStarted(raw, StartTimeoutMs);
    const bool started = co_await std::move(starting);
    if (!self || m_process.get() != raw)
        co_return false; // closed or started again meanwhile
    if (!started) {
        m_process.reset();
        co_return false;
    }
    m_group = raw->processId();
    co_return true;
}

QCoro::Task<void> BrowserProcess::close()
{
    if (!m_process)
        co_return;
    // Held here so a start during the wait gets a process of its own.
    std::unique_ptr<QProcess> process = std::move(m_process);
    const qint64 group = std::exchange(m_group, 0);
    process->disconnect(this);

    const bool wasRunning = process->state() != QProcess::NotRunning;
    const QPointer<BrowserProcess> self(this);
    if (wasRunning && group > 0) {
        QElapsedTimer grace;
        grace.start();
        signalGroup(group, SIGTERM);
        auto ending = waitUntilEnded(process.get(), CloseGraceMs);
        co_await std::move(ending);
        // Helpers may end a moment after the browser itself.
        while (groupExists(group) && grace.elapsed() < CloseGraceMs)
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        if (groupExists(group))
            signalGroup(group, SIGKILL);
        auto killed = waitUntilEnded(process.get(), 1000);
        co_await std::move(killed);
    }
    if (wasRunning && self)
        Q_EMIT exited();
}

QList<qint64> BrowserProcess::liveGroupMembers(qint64 group)
{
    QList<qint64> members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold anything, so read after its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[0] != "X" && fields[2].toLongLong() == group)
            members.append(pid);
    }
    return members;
}

bool BrowserProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

std::optional<qint64> BrowserProcess::pid() const
{
    if (!m_process || m_group <= 0)
        return std::nullopt;
    return m_group;
}
