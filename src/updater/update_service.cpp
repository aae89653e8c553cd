/*
 * Runs the update cycle around one status field: start() tidies up after the last install and
 * schedules checks, a check fetches the manifest, verifies its signature, compares versions and
 * downloads, and apply() hands the ready archive to a shell script and ends the app. The network
 * and hashing steps are coroutines that resume later, so m_checkInFlight keeps two checks from
 * overlapping. Failures inside a check travel as exceptions up to runCheck, which turns them into
 * one sentence through fail(). A download gets its final name only after its size and SHA-256
 * matched the manifest.
 */
#include "updater/update_service.h"

#include "core/net/account_server_settings.h"
#include "core/appdata/app_data_folder.h"
#include "core/appdata/safe_file.h"
#include "core/net/http_client.h"
#include "core/net/query_builder.h"
#include "core/errors/error_hooks.h"
#include "updater/check/release_version.h"
#include "updater/download/archive_fetch.h"
#include "updater/download/file_sha256.h"
#include "updater/install/install_exit_hooks.h"
#include "updater/install/install_script.h"
#include "updater/update_error.h"
#include "updater/update_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <QCoroSignal>

#include <cstdlib>
#include <memory>

#ifndef TALLOWEN_UPDATE_PUBLIC_KEY
// Lets builtInPublicKey compile when the build configures no key.
#define TALLOWEN_UPDATE_PUBLIC_KEY ""
#endif

namespace {

// The sentences are matched to HttpMessages by position, so their order here has to follow that
// struct's fields.
HttpMessages manifestMessages()
{
    return {UpdateMessages::noConnection(), UpdateMessages::tooSlow(), UpdateMessages::couldNotCheck(),
            UpdateMessages::couldNotCheck()};
}

} // namespace

UpdateService::UpdateService(UpdateServiceSettings settings, Clock &clock, QObject *parent)
    : UpdateServiceInterface(parent)
    , m_settings(std::move(settings))
    , m_clock(clock)
    , m_repeating(std::make_unique<ClockRepeatingTimer>(clock))
{
}

UpdateService::~UpdateService() = default;

QString UpdateService::runningVersion()
{
    return QStringLiteral(TALLOWEN_VERSION);
}

QString UpdateService::builtInPublicKey()
{
    return QStringLiteral(TALLOWEN_UPDATE_PUBLIC_KEY);
}

// Only the environment value is trimmed, since a shell or a file easily adds a space or newline;
// the built-in key is used exactly as configured.
QString UpdateService::releaseKey(const QString &builtIn, const QString &fromEnvironment)
{
    return builtIn.isEmpty() ? fromEnvironment.trimmed() : builtIn;
}

QUrl UpdateService::defaultManifestUrl()
{
    // Releases are published in the account server's public storage.
    return QueryBuilder::join(AccountServerSettings::defaultServerBase(), "/storage/v1/object/public/updates/latest.json");
}

UpdateServiceSettings UpdateService::settingsFor(const AppDataFolder &folder, InstallExitHooks *exitHooks)
{
    UpdateServiceSettings settings;
    settings.updatesFolder = folder.path() + QStringLiteral("/updates");
    settings.manifestUrl = defaultManifestUrl();
    settings.publicKey = releaseKey(builtInPublicKey(), qEnvironmentVariable("TALLOWEN_UPDATE_PUBLIC_KEY"));
    settings.currentVersion = runningVersion();
    settings.installFolder = QCoreApplication::applicationDirPath();
    settings.processId = QCoreApplication::applicationPid();
    // The exit hooks have already saved what was pending; nothing else may run after the
    // installer has started.
    settings.exitAction = [] { std::_Exit(0); };
    // Borrowed, not owned: the hooks must still exist when apply() runs. A null pointer skips both
    // exit steps.
    settings.exitHooks = exitHooks;
    return settings;
}

// cleanUp recognises archives by this name, so the two patterns have to change together or old
// archives stay in the folder.
QString UpdateService::archivePath(const UpdateManifest &manifest) const
{
    return m_settings.updatesFolder + QStringLiteral("/Tallowen-") + manifest.version + QStringLiteral(".zip");
}

QString UpdateService::resultPath() const
{
    return m_settings.updatesFolder + QStringLiteral("/result.txt");
}

// cleanUp deletes the script by the literal name "install.sh"; keep both in step.
QString UpdateService::scriptPath() const
{
    return m_settings.updatesFolder + QStringLiteral("/install.sh");
}

QString UpdateService::startedPath() const
{
    return m_settings.updatesFolder + QStringLiteral("/started");
}

void UpdateService::start()
{
    if (m_started)
        return;
    m_started = true;
    // Has to come before any check: it may leave the sentence about a failed install in
    // m_errorText, which runCheck clears when it begins.
    cleanUp();
    m_clock.singleShot(FirstCheckDelayMs, this, [this] { check(); });
    // The returned tasks are dropped on purpose. A QCoro task runs on without its handle, and
    // check() lets no exception out, so nothing is lost.
    m_repeating->start(CheckIntervalMs, [this] { check(); });
}

QCoro::Task<void> UpdateService::check()
{
    // A second caller waits for the running check and then returns without a result of its own; it
    // reads the outcome from status().
    if (m_checkInFlight) {
        co_await qCoro(this, &UpdateService::checkFinished);
        co_return;
    }
    m_checkInFlight = true;
    try {
        co_await runCheck();
    } catch (...) {
        // runCheck turns every failure into the failed status; this only keeps the flag honest.
        ErrorHooks::report(std::current_exception());
    }
    // Cleared before the signal goes out, so that a slot or a joined caller that calls check()
    // again from there starts a new check instead of waiting for a signal that has already passed.
    m_checkInFlight = false;
    Q_EMIT checkFinished();
}

QCoro::Task<void> UpdateService::runCheck()
{
    // A ready update stays as it is: later ticks leave its manifest and archive alone, so apply()
    // installs exactly what was announced. A failed status does not stop the next check.
    if (m_status == UpdateStatus::downloading || m_status == UpdateStatus::ready)
        co_return;
    m_status = UpdateStatus::checking;
    m_errorText.clear();
    Q_EMIT changed();

    QString failure;
    try {
        // Whole minutes, for example 125000 ms / 60000 = 2. The address changes once a minute, so
        // a cache that goes by the full address cannot keep answering with an old manifest.
        const qint64 minutes = m_clock.nowMs() / 60000;
        const QUrl url = QueryBuilder().add(QStringLiteral("t"), minutes).applyTo(m_settings.manifestUrl);
        const boost::json::value value = co_await fetchManifest(url);
        const std::optional<UpdateManifest> manifest = UpdateManifest::parse(value);
        if (!manifest)
            throw UpdateError(UpdateMessages::notReadable());
        // Comes before any field of the manifest is used: neither the version nor the file name
        // and hash count until the signature holds.
        if (!manifest->hasValidSignature(m_settings.publicKey))
            throw UpdateError(UpdateMessages::notSigned());
        // Below 1 covers equal as well as older: running 1.1.2 and finding 1.1.2 or 1.1.1 both end
        // as up to date, so an older signed release is never installed over a newer one.
        if (ReleaseVersion::compare(manifest->version, m_settings.currentVersion) < 1) {
            m_manifest.reset();
            m_status = UpdateStatus::upToDate;
            Q_EMIT changed();
            co_return;
        }
        // No signal is needed here, because download() either emits changed with its next status
        // or throws, and then fail() emits it.
        m_manifest = manifest;
        co_await download(*manifest);
        co_return;
    } catch (const UpdateError &error) {
        failure = error.sentence();
    } catch (const HttpError &error) {
        // A connection that never completes is a network failure to the user, like a refused one.
        const bool connectTimeout = error.kind() == HttpError::Kind::Timeout
                                    && error.message() == QLatin1String("Connection timed out");
        // The test above compares the client's message text, so rewording it there would send
        // connect timeouts to the client's own sentence instead.
        failure = connectTimeout ? UpdateMessages::noConnection() : error.userMessage();
    } catch (...) {
        failure = UpdateMessages::couldNotCheck();
    }
    fail(failure);
}

QCoro::Task<boost::json::value> UpdateService::fetchManifest(QUrl url)
{
    // Let go of with deleteLater: this coroutine may resume inside the reply's own finished
    // signal, where destroying the client would delete the reply under its feet.
    const QPointer<HttpClient> owner = new HttpClient(manifestMessages(), m_clock, this);
    // Runs on return and on exception alike. The pointer is null if the service, as the parent,
    // was destroyed first and took the client with it.
    const auto release = qScopeGuard([owner] {
        if (owner)
            owner->deleteLater();
    });
    HttpClient &client = *owner;
    HttpRequestOptions options;
    // The three phase limits add up to the total below: 15000 + 20000 + 20000 = 55000. Change them
    // together.
    options.connectTimeoutMs = 15000;
    options.responseTimeoutMs = 20000;
    options.bodyTimeoutMs = 20000;
    // Bounds a body that trickles in: connect, headers and the whole body each have their 20 s.
    options.totalTimeoutMs = 55000;
    options.maxBodyBytes = MaxManifestBytes;
    const HttpResponse response = co_await client.get(url, options);
    // Checked before the status, so a body that is not UTF-8 gives the general sentence even with
    // a 404.
    if (!HttpClient::decodeUtf8(response.body))
        throw UpdateError(UpdateMessages::couldNotCheck());
    if (response.status == 400 || response.status == 404)
        throw UpdateError(UpdateMessages::notPublished());
    if (response.status != 200)
        throw UpdateError(UpdateMessages::serverAnswered(response.status));
    co_return client.parseJson(response.body, url);
}

QUrl UpdateService::downloadUrl(const UpdateManifest &manifest) const
{
    // The query with the minute is not part of the stored URL, but one set there is dropped too.
    // The file name then replaces the last path segment: updates/latest.json with a.zip gives
    // updates/a.zip.
    const QUrl folder = m_settings.manifestUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    return folder.resolved(QUrl(manifest.file, QUrl::StrictMode));
}

// Takes the manifest by value, so the coroutine owns its copy across every suspension.
QCoro::Task<void> UpdateService::download(UpdateManifest manifest)
{
    if (!QDir().mkpath(m_settings.updatesFolder))
        throw UpdateError(UpdateMessages::couldNotCheck());

    const QString archive = archivePath(manifest);
    // An archive kept from an earlier run is hashed again and reused only if it still matches,
    // which goes to ready without a download. A failure to read it is ignored and simply leads to
    // a fresh fetch.
    if (QFileInfo(archive).isFile()) {
        std::optional<QString> existing;
        try {
            existing = co_await sha256OfFile(archive);
        } catch (...) {
        }
        if (existing && *existing == manifest.sha256) {
            markReady();
            co_return;
        }
    }

    m_status = UpdateStatus::downloading;
    m_progress = 0;
    Q_EMIT changed();

    // Unverified bytes stay under the .part name, so a crash halfway never leaves something that
    // looks like a finished archive.
    const QString partial = archive + QStringLiteral(".part");
    const qint64 expectedSize = manifest.size;
    // A child of the service: when the service goes first, the fetch goes with it and ends its
    // request. Otherwise it is let go of once this download is over.
    const QPointer<ArchiveFetch> fetch = new ArchiveFetch(m_clock, this);
    const auto release = qScopeGuard([fetch] {
        if (fetch)
            fetch->deleteLater();
    });
    try {
        std::function<void(qint64)> onReceived = [this, expectedSize](qint64 count) {
            // Capped at 1 when more bytes arrive than announced, and 0 for a size of 0 or less,
            // which avoids dividing by zero.
            const double fraction = expectedSize >= 1 ? qMin(1.0, double(count) / double(expectedSize)) : 0.0;
            // Limits the signals to steps above 2 %: with 1000 bytes expected, 20 received stays
            // silent and 21 reports 0.021. The last step to 1 comes from markReady().
            if (fraction - m_progress > 0.02)
                setProgress(fraction);
        };
        QCoro::Task<qint64> fetching = fetch->run(downloadUrl(manifest), partial, expectedSize, std::move(onReceived));
        const qint64 received = co_await fetching;
        const QString fingerprint = co_await sha256OfFile(partial);
        if (received != expectedSize || fingerprint != manifest.sha256)
            throw UpdateError(UpdateMessages::fingerprintMismatch());
        // QFile::rename does not overwrite, so an old archive that failed the hash check must go
        // first.
        if (QFileInfo::exists(archive) && !QFile::remove(archive))
            throw UpdateError(UpdateMessages::couldNotCheck());
        if (!QFile::rename(partial, archive))
            throw UpdateError(UpdateMessages::couldNotCheck());
        SafeFile::syncFolder(m_settings.updatesFolder);
    } catch (...) {
        // A failed attempt starts again from nothing next time; the exception goes on to runCheck,
        // which picks the sentence.
        QFile::remove(partial);
        throw;
    }
    markReady();
}

// Leaves m_manifest and m_progress untouched. The archive on disk stays too, so after a refused
// apply() the next check can find it and become ready again.
void UpdateService::fail(const QString &text)
{
    m_status = UpdateStatus::failed;
    m_errorText = text;
    Q_EMIT changed();
}

void UpdateService::markReady()
{
    m_status = UpdateStatus::ready;
    m_progress = 1;
    Q_EMIT changed();
}

void UpdateService::setProgress(double progress)
{
    m_progress = progress;
    Q_EMIT changed();
}

void UpdateService::cleanUp()
{
    try {
        QFile result(resultPath());
        if (result.exists()) {
            if (!result.open(QIODevice::ReadOnly))
                return;
            const QString text = QString::fromUtf8(result.read(4096)).trimmed();
            result.close();
            // Removed before its text is used, so a result is reported once. If it cannot be
            // removed, nothing is reported, rather than the same result at every start.
            if (!result.remove())
                return;
            // "ok 1.2.0" gives the marker "1.2.0"; mid(3) skips "ok ". Text with neither prefix is
            // ignored.
            if (text.startsWith(QLatin1String("ok ")))
                m_updatedMarker = text.mid(3);
            else if (text.startsWith(QLatin1String("failed")))
                m_errorText = UpdateMessages::lastInstallFailed();
        }

        const QDir folder(m_settings.updatesFolder);
        if (!folder.exists())
            return;
        // There is no end anchor, so a leftover .zip.part matches as well. Running 1.1.2 removes
        // the files of 1.1.1 and 1.1.2 but keeps a 1.2.0 archive for the next check to reuse.
        static const QRegularExpression archiveName(QStringLiteral("^Tallowen-(\\d+\\.\\d+\\.\\d+)\\.zip"));
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &file : files) {
            const QString name = file.fileName();
            const QRegularExpressionMatch match = archiveName.match(name);
            if (match.hasMatch() && ReleaseVersion::compare(match.captured(1), m_settings.currentVersion) < 1)
                QFile::remove(file.filePath());
            else if (name == QLatin1String("install.sh") || name == QLatin1String("entries.txt"))
                QFile::remove(file.filePath());
        }
    } catch (...) {
    }
}

namespace {

// Whether `folder` holds nothing but the entries its install manifest lists. Links are never
// followed and never counted as installed: an install puts none there.
bool holdsOnlyInstalledFiles(const QString &folder)
{
    QFile manifest(QDir(folder).filePath(InstallScript::manifestName()));
    // A missing, unreadable or over 1 MiB list counts as foreign files, so in doubt the folder is
    // not replaced.
    if (!manifest.open(QIODevice::ReadOnly) || manifest.size() > 1024 * 1024)
        return false;
    QSet<QString> listed;
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString entry = QString::fromUtf8(line);
        if (entry.startsWith(QLatin1Char('/')) || entry.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return false; // not a manifest an install wrote
        listed.insert(entry);
    }
    const QDir root(folder);
    // Directories are visited too, so the list must name "data" as well as "data/app.so", and the
    // list file itself. Listed entries that are absent do no harm; only extra ones refuse.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (entries.fileInfo().isSymLink() || !listed.contains(root.relativeFilePath(path)))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> UpdateService::installRefusal() const
{
    const QDir install(m_settings.installFolder);
    if (!QFileInfo(install.filePath(QStringLiteral("tallowen"))).isFile()
        || !QFileInfo(install.filePath(QStringLiteral("data/app.so"))).isFile()) {
        return UpdateMessages::cannotInstallHere();
    }
    // The new version takes the folder's place by renames beside it.
    const QFileInfo parent(QFileInfo(QDir::cleanPath(m_settings.installFolder)).path());
    if (!parent.isDir() || !parent.isWritable())
        return UpdateMessages::cannotInstallHere();
    if (!holdsOnlyInstalledFiles(m_settings.installFolder))
        return UpdateMessages::folderHoldsOtherFiles();
    // Collects every missing tool before answering, so the user sees them all at once.
    QStringList missing;
    for (const QString &tool : InstallScript::requiredTools()) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    if (!missing.isEmpty())
        return UpdateMessages::toolsMissing(missing.join(QStringLiteral(", ")));
    return std::nullopt;
}

void UpdateService::apply(bool restart)
{
    if (!m_manifest || m_status != UpdateStatus::ready)
        return;
    // Asked again at this moment, since the folder may have changed since the button was offered.
    if (const std::optional<QString> refusal = installRefusal()) {
        fail(*refusal);
        return;
    }
    try {
        InstallScript script;
        script.archivePath = archivePath(*m_manifest);
        script.archiveSha256 = m_manifest->sha256;
        script.installFolder = m_settings.installFolder;
        script.resultPath = resultPath();
        // The installer's scratch list of archive entries; it removes it when done.
        script.entriesPath = m_settings.updatesFolder + QStringLiteral("/entries.txt");
        script.startedPath = startedPath();
        script.processId = m_settings.processId;
        script.runningVersion = m_settings.currentVersion;
        script.restart = restart;
        script.startWaitSeconds = m_settings.startWaitSeconds;
        SafeFile::replace(scriptPath(), script.text().toUtf8());

        // setsid gives the installer a session of its own, so it outlives this app and the
        // terminal it was started from.
        QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
        if (setsid.isEmpty())
            setsid = QStringLiteral("/usr/bin/setsid");
        QProcess installer;
        installer.setProgram(setsid);
        installer.setArguments({QStringLiteral("/bin/sh"), scriptPath()});
        // Keeps the installer from having the install folder, which is about to be renamed, as its
        // working directory.
        installer.setWorkingDirectory(QStringLiteral("/"));
        installer.setStandardInputFile(QProcess::nullDevice());
        installer.setStandardOutputFile(QProcess::nullDevice());
        installer.setStandardErrorFile(QProcess::nullDevice());
        if (!installer.startDetached())
            throw std::runtime_error("The installer could not be started: " + installer.errorString().toStdString());
    } catch (...) {
        // The app keeps running with the update still ready; the failure goes to errors.log.
        ErrorHooks::report(std::current_exception());
        return;
    }

    // The installer is already waiting for this process to end. Each hook has its own try block,
    // so a failed save still lets the child processes end and the exit happen.
    if (m_settings.exitHooks) {
        try {
            m_settings.exitHooks->flushPendingSaves();
        } catch (...) {
            ErrorHooks::report(std::current_exception());
        }
        try {
            m_settings.exitHooks->endChildProcesses();
        } catch (...) {
            ErrorHooks::report(std::current_exception());
        }
    }
    // Without an exit action, apply() returns and the app keeps running.
    if (m_settings.exitAction)
        m_settings.exitAction();
}
