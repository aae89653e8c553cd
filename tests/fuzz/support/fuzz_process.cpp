#include "fuzz_process.h"

#include "answer_server.h"
#include "fuzz_clock.h"
#include "fuzz_key.h"

#include "platform/protect/data_protector.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace {

QCoreApplication *application = nullptr;
QTemporaryDir *scratchDir = nullptr;
int dataFolders = 0;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A fatal message is a finding: it must stop the run where libFuzzer sees it.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

namespace FuzzProcess {

void start()
{
    if (application)
        return;
    static int argc = 1;
    static char name[] = "tallowen-fuzz";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler(quiet);
    // In memory where the system offers it: the state files are written with a sync each time.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    scratchDir = new QTemporaryDir(base + QStringLiteral("/tallowen-fuzz-XXXXXX"));
    if (!scratchDir->isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    qputenv("APPDATA", QFile::encodeName(scratchDir->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratchDir->path() + QStringLiteral("/.config")));
    qputenv("TALLOWEN_KEYRING", "off");
    application = new QCoreApplication(argc, argv);
    // The scratch folder goes when the process ends, whichever way it ends normally.
    std::atexit([] {
        delete scratchDir;
        scratchDir = nullptr;
    });
}

QString scratch()
{
    return scratchDir->path();
}

QString path(const QString &relative)
{
    return scratchDir->path() + QLatin1Char('/') + relative;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

AppDataFolder dataFolder(const QString &name)
{
    const QString folder = path(name);
    QDir().mkpath(folder);
    return AppDataFolder(folder, std::make_shared<DataProtector>(std::vector<QByteArray>{fuzzDataKey()}));
}

AppDataFolder freshDataFolder()
{
    // A new folder each time: what one input left behind (a file moved aside) never reaches the next.
    const QString folder = path(QStringLiteral("data-%1").arg(++dataFolders));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The one before it is no longer used.
    QDir(path(QStringLiteral("data-%1").arg(dataFolders - 1))).removeRecursively();
    return dataFolder(QStringLiteral("data-%1").arg(dataFolders));
}

AnswerServer &answerServer()
{
    static AnswerServer *server = nullptr;
    if (!server) {
        server = new AnswerServer;
        pointServicesAt(server->url());
    }
    return *server;
}

Clock &clock()
{
    static FuzzClock *clock = new FuzzClock;
    return *clock;
}

void pointServicesAt(const QUrl &base)
{
    static const char *const services[] = {
        "ACCOUNT", "APPLE_RSS", "AUDIUS", "BREACH", "DEEZER", "EMAILJS", "ITUNES", "ITUNES_FEEDS", "LISTENBRAINZ",
        "LRCLIB", "MUSICBRAINZ", "SPOTIFY_ACCOUNTS", "SPOTIFY_API", "SPOTIFY_CHARTS", "WIKIPEDIA",
    };
    for (const char *service : services)
        qputenv(QByteArray("TALLOWEN_") + service + "_URL", base.toEncoded());
}

void runUntil(const std::function<bool()> &done, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    // Wakes the wait below now and then, so a hang is seen even when nothing else happens.
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "hang: the operation did not end within %d ms\n", limitMs);
            std::abort();
        }
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Deferred deletes of the finished operation (replies, clients) run now, not at the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace FuzzProcess
