#include "updater/update_service.h"

#include "support/manual_clock.h"
#include "updater/install/install_exit_hooks.h"
#include "updater/install/install_script.h"
#include "updater/update_messages.h"

#include "support/task_probe.h"
#include "support/temp_app_data.h"
#include "support/updates/fake_update_storage.h"
#include "support/updates/installer_processes.h"
#include "support/updates/update_rig.h"
#include "support/updates/test_release_key.h"
#include "support/updates/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Both hooks write into one list, so a test can check their order and not just that they were
// called.
class RecordingExitHooks : public InstallExitHooks
{
public:
    QStringList calls;
    void flushPendingSaves() override { calls << QStringLiteral("flush"); }
    void endChildProcesses() override { calls << QStringLiteral("children"); }
};

// A file that cannot be opened reads as empty, so callers can poll for a file that is not there
// yet; where existence matters they ask QFileInfo.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders on the way. The file is closed when the function returns, so a process
// started afterwards sees all of the content.
bool writeAll(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

class UpdateInstallTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestReleaseKey> m_key;
    // The app's stand-in process, the storage and the folders, in an installer's way of seeing them.
    std::unique_ptr<UpdateRig> m_rig;
    std::unique_ptr<UpdateService> m_service;
    // The service's settings hold a pointer to this. It is shared by the tests, so init clears it.
    RecordingExitHooks m_hooks;

    QString updatesFolder() const { return m_rig->updatesFolder(); }
    QString installFolder() const { return m_rig->installFolder(); }
    QString resultPath() const { return updatesFolder() + QStringLiteral("/result.txt"); }

    // Replaces the service but keeps the rig and its folders, which is how a test plays a later
    // start of the app: with 1.2.0 it acts as the freshly installed version.
    void makeService(const QString &currentVersion = QStringLiteral("1.1.2"))
    {
        UpdateServiceSettings settings = m_rig->settings(currentVersion);
        settings.exitHooks = &m_hooks;
        m_service = std::make_unique<UpdateService>(settings, m_rig->clock);
    }

    // The running version's installation, with one file the new version lacks.
    void installOldVersion()
    {
        QVERIFY(writeAll(installFolder() + QStringLiteral("/tallowen"),
                         "#!/bin/sh\nprintf '%s\\n' old > \"$(dirname \"$0\")/started.txt\"\n"));
        QVERIFY(QFile::setPermissions(installFolder() + QStringLiteral("/tallowen"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeAll(installFolder() + QStringLiteral("/data/app.so"), "app module old"));
        QVERIFY(writeAll(installFolder() + QStringLiteral("/data/only-old.txt"), "old"));
        // What the earlier install put there, as it listed it.
        QVERIFY(writeAll(installFolder() + QLatin1Char('/') + InstallScript::manifestName(),
                         "data\ndata/app.so\ndata/only-old.txt\ninstall-manifest.txt\ntallowen\n"));
    }

    // Whether an installer started for this test still runs.
    bool installerRunning() const { return ::installerRunning(m_service->scriptPath()); }

    // Takes the service to ready: version 1.2.0 is published, checked for and downloaded. What the
    // archive contains plays no part here, so broken ones get this far too. A failed QVERIFY
    // leaves just this helper, and the calling test goes on.
    void reachReady(const QByteArray &archive)
    {
        m_rig->storage.publish(QStringLiteral("1.2.0"), archive);
        // The lambda takes the service as a parameter because a coroutine started from a temporary
        // lambda would lose its captures once the statement ends; parameters are copied into the
        // coroutine's frame.
        auto probe = startProbe([](UpdateService *s) -> QCoro::Task<bool> { co_await s->check(); co_return true; }(m_service.get()));
        QVERIFY(QTest::qWaitFor([&] { return probe->done; }, 10000));
        QCOMPARE(m_service->status(), UpdateStatus::ready);
    }

    // Ends the stand-in app and waits for the installer to finish.
    QByteArray finishInstall()
    {
        m_rig->endApp();
        // The result alone is not enough, as the script may still be busy after writing it. After
        // 60 s the empty return matches neither the ok nor the failed line, so the caller's
        // compare fails.
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(resultPath()) && !installerRunning(); }, 60000))
            return QByteArray();
        return readAll(resultPath());
    }

    // What a failed install must leave behind: the old files, no staging or set-aside folder next
    // to them, and the old program started again.
    void expectOldInstallKept()
    {
        QCOMPARE(readAll(installFolder() + QStringLiteral("/data/app.so")), QByteArray("app module old"));
        QVERIFY(QFileInfo::exists(installFolder() + QStringLiteral("/data/only-old.txt")));
        QVERIFY(!QFileInfo::exists(InstallScript::stagingFolderFor(installFolder())));
        QVERIFY(!QFileInfo::exists(InstallScript::previousFolderFor(installFolder())));
        // The old version is started again.
        QVERIFY(QTest::qWaitFor([&] { return readAll(installFolder() + QStringLiteral("/started.txt")) == "old\n"; }, 10000));
    }

private Q_SLOTS:
    void initTestCase() { m_key = std::make_unique<TestReleaseKey>(); }

    void init()
    {
        // The folder name has a quote and a space, so the scripts run by these tests depend on
        // right quoting.
        m_rig = std::make_unique<UpdateRig>(*m_key, QStringLiteral("opt/Tal'lowen app"));
        QVERIFY(m_rig->started());
        m_hooks.calls.clear();
        makeService();
    }

    void cleanup()
    {
        // If a test stopped before finishInstall, its installer still waits for the app; ending
        // the app lets it run out.
        m_rig->endApp();
        // A started installer must be done before its folders go.
        if (m_service && !UpdateRig::waitForInstaller(m_service->scriptPath()))
            qWarning("an installer is still running");
        // The service was given the rig's clock, so it goes first.
        m_service.reset();
        m_rig.reset();
    }

    void quotedWordsSurviveTheShell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("single quote") << QStringLiteral("/tmp/it's here");
        QTest::newRow("shell syntax") << QStringLiteral("$(touch x); `id` \"$HOME\" \\ ;|&");
        QTest::newRow("line feed") << QStringLiteral("a\nb");
    }

    void quotedWordsSurviveTheShell()
    {
        QFETCH(QString, text);
        QProcess shell;
        // printf '%s' adds no line feed, so the output equals the text byte for byte if the
        // quoting holds.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + InstallScript::quoted(text)});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), text);
    }

    void scriptIsValidShWithOddPaths()
    {
        InstallScript script;
        script.archivePath = QStringLiteral("/tmp/a'b/Tallowen-1.2.0.zip");
        script.archiveSha256 = QStringLiteral("ab");
        script.installFolder = QStringLiteral("/opt/it's/tallowen");
        script.resultPath = QStringLiteral("/tmp/r.txt");
        script.entriesPath = QStringLiteral("/tmp/e.txt");
        script.processId = 42;
        script.runningVersion = QStringLiteral("1.1.2");
        const QString text = script.text();
        QVERIFY(text.startsWith(QStringLiteral("#!/bin/sh\n")));
        QVERIFY(text.contains(QStringLiteral("\nrestart=yes\n")));
        // Inside single quotes sh knows no escape, so a quote is written by closing the string,
        // adding \' and opening it again: it's becomes 'it'\''s'.
        QVERIFY(text.contains(QStringLiteral("install='/opt/it'\\''s/tallowen'")));
        QVERIFY(text.contains(QStringLiteral("stage='/opt/it'\\''s/.tallowen.update-new'")));
        QProcess check;
        // With -n the shell parses without running, so the made-up process 42 and the paths are
        // not touched.
        check.start(QStringLiteral("/bin/sh"), {QStringLiteral("-n"), QStringLiteral("/dev/stdin")});
        QVERIFY(check.waitForStarted());
        check.write(text.toUtf8());
        // sh reads to the end of its input; without closing the channel it would keep waiting for
        // more.
        check.closeWriteChannel();
        QVERIFY(check.waitForFinished());
        QCOMPARE(check.exitCode(), 0);
        script.restart = false;
        QVERIFY(script.text().contains(QStringLiteral("\nrestart=no\n")));
    }

    void applyDoesNothingUntilReady()
    {
        installOldVersion();
        m_service->apply();
        QCOMPARE(m_service->status(), UpdateStatus::idle);
        QCOMPARE(m_rig->exits, 0);
        QVERIFY(!QFileInfo::exists(m_service->scriptPath()));
    }

    void folderWithoutTheProgramCannotBeUpdated()
    {
        // writeAll leaves the execute bit off, so a file of the right name is there but no
        // program.
        QVERIFY(writeAll(installFolder() + QStringLiteral("/tallowen"), "x"));
        QVERIFY(!m_service->canInstallHere());
        reachReady(ZipWriter::release(QStringLiteral("new")).bytes());
        m_service->apply();
        QCOMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(m_service->errorText(), UpdateMessages::cannotInstallHere());
        QCOMPARE(m_rig->exits, 0);
        // The refusal comes before the hooks, so nothing is flushed or ended for an install that
        // will not happen.
        QVERIFY(m_hooks.calls.isEmpty());
        QVERIFY(QFileInfo::exists(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip")));
    }

    // Release archives have no top folder: unpacked into ~/Downloads, they make it the install
    // folder. An update swaps that folder out and deletes it, so it must never take one that
    // holds anything but an earlier install's own files.
    void aFolderWithOtherFilesIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("manifest");
        QTest::addColumn<QString>("foreign");
        QTest::newRow("unpacked into a folder of other files") << false << QStringLiteral("holiday.jpg");
        QTest::newRow("a file beside a listed install") << true << QStringLiteral("holiday.jpg");
        // The manifest lists data, but a listed folder does not vouch for what lies in it.
        QTest::newRow("a folder of files inside one") << true << QStringLiteral("data/notes/todo.txt");
        QTest::newRow("a hidden file") << true << QStringLiteral(".bashrc");
    }

    void aFolderWithOtherFilesIsNeverReplaced()
    {
        QFETCH(bool, manifest);
        QFETCH(QString, foreign);
        installOldVersion();
        if (!manifest)
            QVERIFY(QFile::remove(installFolder() + QLatin1Char('/') + InstallScript::manifestName()));
        QVERIFY(writeAll(installFolder() + QLatin1Char('/') + foreign, "the user's own"));
        QVERIFY(!m_service->canInstallHere());
        // The reason is known before an update is even looked for, and apply() below gives the
        // same one.
        QCOMPARE(m_service->installRefusal(), std::optional<QString>(UpdateMessages::folderHoldsOtherFiles()));
        reachReady(ZipWriter::release(QStringLiteral("new")).bytes());
        m_service->apply();
        QCOMPARE(m_service->status(), UpdateStatus::failed);
        QCOMPARE(m_service->errorText(), UpdateMessages::folderHoldsOtherFiles());
        QCOMPARE(m_rig->exits, 0);
        QVERIFY(!QFileInfo::exists(m_service->scriptPath()));
        QCOMPARE(readAll(installFolder() + QLatin1Char('/') + foreign), QByteArray("the user's own"));
        QCOMPARE(readAll(installFolder() + QStringLiteral("/data/app.so")), QByteArray("app module old"));
    }

    // A file that arrives after "Restart to update" was pressed is seen by the installer itself.
    void aFileThatArrivesBeforeTheInstallSurvivesIt()
    {
        installOldVersion();
        reachReady(ZipWriter::release(QStringLiteral("new")).bytes());
        // The service's own check passes at this point, so the refusal further down must come from
        // the script.
        QVERIFY(m_service->canInstallHere());
        m_service->apply();
        QCOMPARE(m_rig->exits, 1);
        QVERIFY(writeAll(installFolder() + QStringLiteral("/download.iso"), "the user's own"));
        // A link to a folder outside: the script must neither follow it nor clear what it points
        // to.
        QVERIFY(QFile::link(QStringLiteral("/etc"), installFolder() + QStringLiteral("/etc-link")));
        QCOMPARE(finishInstall(), QByteArray("failed 1.1.2\n"));
        expectOldInstallKept();
        QCOMPARE(readAll(installFolder() + QStringLiteral("/download.iso")), QByteArray("the user's own"));
        QVERIFY(QFileInfo(installFolder() + QStringLiteral("/etc-link")).isSymLink());
        QVERIFY(QFileInfo::exists(QStringLiteral("/etc/passwd")));
    }

    // The old version is kept until the new one has shown its window; a new one that ends first
    // or shows nothing in time is taken out again, and the old one comes back.
    void aNewVersionThatDoesNotStartIsRolledBack_data()
    {
        QTest::addColumn<int>("start");
        QTest::newRow("ends at once") << int(ZipWriter::Start::EndsAtOnce);
        QTest::newRow("no window in time") << int(ZipWriter::Start::Hangs);
    }

    void aNewVersionThatDoesNotStartIsRolledBack()
    {
        QFETCH(int, start);
        installOldVersion();
        // Taken as a copy before the service is replaced, so the hooks and folders carry over. Two
        // seconds of waiting keep the hanging case short.
        UpdateServiceSettings settings = m_service->settings();
        settings.startWaitSeconds = 2;
        m_service = std::make_unique<UpdateService>(settings, m_rig->clock);
        reachReady(ZipWriter::release(QStringLiteral("new"), ZipWriter::Start(start)).bytes());
        m_service->apply();
        QCOMPARE(finishInstall(), QByteArray("failed 1.1.2\n"));
        expectOldInstallKept();
        QCOMPARE(readAll(installFolder() + QLatin1Char('/') + InstallScript::manifestName()),
                 QByteArray("data\ndata/app.so\ndata/only-old.txt\ninstall-manifest.txt\ntallowen\n"));
        QVERIFY(!QFileInfo::exists(m_service->startedPath()));
    }

    void missingToolsAreNamedBeforeAnythingStarts()
    {
        installOldVersion();
        QVERIFY(m_service->canInstallHere());
        QTemporaryDir bin;
        for (const QString &tool : InstallScript::requiredTools()) {
            // findExecutable searches the real PATH, so the links have to be made before PATH is
            // narrowed to this folder.
            if (tool != QLatin1String("bsdtar"))
                QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), bin.filePath(tool)));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const std::optional<QString> refusal = m_service->installRefusal();
        // Restored before the first compare: a failing one returns at once and would leave the
        // later tests without their tools.
        qputenv("PATH", path);
        QCOMPARE(refusal, std::optional<QString>(UpdateMessages::toolsMissing(QStringLiteral("bsdtar"))));
        QVERIFY(refusal->contains(QStringLiteral("bsdtar isn’t installed")));
    }

    void installsAfterTheAppEndsAndReportsAtNextStart()
    {
        installOldVersion();
        reachReady(ZipWriter::release(QStringLiteral("new")).bytes());
        m_service->apply();
        // The pending saves and child processes are dealt with before the app ends.
        QCOMPARE(m_hooks.calls, (QStringList{QStringLiteral("flush"), QStringLiteral("children")}));
        QCOMPARE(m_rig->exits, 1);
        QVERIFY(QFileInfo::exists(m_service->scriptPath()));

        // Nothing moves while the app still runs.
        QTest::qWait(500);
        QVERIFY(!QFileInfo::exists(resultPath()));
        QCOMPARE(readAll(installFolder() + QStringLiteral("/data/app.so")), QByteArray("app module old"));

        // The version in the line is the one updated from, 1.1.2, in success as in failure.
        QCOMPARE(finishInstall(), QByteArray("ok 1.1.2\n"));
        QCOMPARE(readAll(installFolder() + QStringLiteral("/data/app.so")), QByteArray("app module new"));
        // A file the earlier install listed as its own, and the new one lacks, goes with the old folder.
        QVERIFY(!QFileInfo::exists(installFolder() + QStringLiteral("/data/only-old.txt")));
        QVERIFY(QFileInfo(installFolder() + QStringLiteral("/tallowen")).isExecutable());
        // The new install lists what it put there, for the next update.
        QCOMPARE(readAll(installFolder() + QLatin1Char('/') + InstallScript::manifestName()),
                 QByteArray("data\ndata/app.so\ndata/version.txt\ninstall-manifest.txt\ntallowen\n"));
        QVERIFY(!QFileInfo::exists(InstallScript::stagingFolderFor(installFolder())));
        QVERIFY(!QFileInfo::exists(InstallScript::previousFolderFor(installFolder())));
        QVERIFY(QTest::qWaitFor([&] { return readAll(installFolder() + QStringLiteral("/started.txt")) == "new\n"; }, 10000));

        // The new version's first start reports the install and clears what is done with.
        makeService(QStringLiteral("1.2.0"));
        m_service->start();
        QCOMPARE(m_service->updatedMarker(), QStringLiteral("1.1.2"));
        QCOMPARE(m_service->errorText(), QString());
        // Archive, script and result are all gone, so a further start has nothing left to report.
        QCOMPARE(QDir(updatesFolder()).entryList(QDir::Files), QStringList());
    }

    void tamperedArchiveIsNotInstalled()
    {
        installOldVersion();
        const QByteArray archive = ZipWriter::release(QStringLiteral("new")).bytes();
        reachReady(archive);
        // Swapped on disk after it was checked, for another archive that unpacks cleanly.
        QVERIFY(writeAll(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip"), ZipWriter::release(QStringLiteral("bad")).bytes()));
        // apply() goes ahead, since the service checked the archive earlier; the script, which
        // carries the archive's SHA-256, has to notice the swap.
        m_service->apply();
        QCOMPARE(finishInstall(), QByteArray("failed 1.1.2\n"));
        expectOldInstallKept();

        // Same version as before: this is the old app starting again and finding the failed
        // result.
        makeService();
        m_service->start();
        QCOMPARE(m_service->errorText(), UpdateMessages::lastInstallFailed());
        QCOMPARE(m_service->updatedMarker(), QString());
        // The archive stays for the next try.
        QVERIFY(QFileInfo::exists(updatesFolder() + QStringLiteral("/Tallowen-1.2.0.zip")));
    }

    void unsafeArchivesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("outside");
        // The process id makes the name particular to this run, so a file another run left in /tmp
        // is not mistaken for an escape.
        const QString escape = QStringLiteral("tallowen-escape-%1").arg(QCoreApplication::applicationPid());
        QTest::newRow("parent folder") << ZipWriter::release(QStringLiteral("new")).file(QStringLiteral("../../") + escape, "x").bytes()
                                       << escape;
        QTest::newRow("dot dot inside") << ZipWriter::release(QStringLiteral("new")).file(QStringLiteral("data/../../") + escape, "x").bytes()
                                        << escape;
        QTest::newRow("absolute path") << ZipWriter::release(QStringLiteral("new")).file(QStringLiteral("/tmp/") + escape, "x").bytes()
                                       << QStringLiteral("/tmp/") + escape;
        QTest::newRow("link out") << ZipWriter::release(QStringLiteral("new")).symlink(QStringLiteral("data/etc"), QStringLiteral("/etc")).bytes()
                                  << QString();
        // The file's own path is relative and has no dots; it would leave the folder through the
        // link unpacked just before it.
        QTest::newRow("link then file through it")
            << ZipWriter::release(QStringLiteral("new")).symlink(QStringLiteral("out"), QStringLiteral("/tmp")).file(QStringLiteral("out/") + escape, "x").bytes()
            << QStringLiteral("/tmp/") + escape;
        // Nothing here points outside, but the program is one level too deep, so the unpacked
        // folder would not be an install.
        ZipWriter nested;
        nested.file(QStringLiteral("tallowen-1.2.0/tallowen"), "#!/bin/sh\n", 0755).file(QStringLiteral("tallowen-1.2.0/data/app.so"), "x");
        QTest::newRow("install folder in a subfolder") << nested.bytes() << QString();
        QTest::newRow("not an archive") << QByteArray("PK but not really a zip") << QString();
    }

    void unsafeArchivesAreRefused()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, outside);
        installOldVersion();
        // The storage publishes these archives like genuine ones, so check() accepts them, and
        // refusing them is left to the script.
        reachReady(archive);
        m_service->apply();
        QCOMPARE(finishInstall(), QByteArray("failed 1.1.2\n"));
        expectOldInstallKept();
        if (!outside.isEmpty()) {
            // From a staging folder under opt, ../../ ends up in the data root and data/../../ in
            // opt, so both places are searched; an absolute name is looked up as it stands.
            const QString path = outside.startsWith(QLatin1Char('/')) ? outside : m_rig->appData.path(outside);
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            QVERIFY(!QFileInfo::exists(m_rig->appData.path(QStringLiteral("opt/") + outside)));
        }
    }

    void withoutRestartNothingIsStarted()
    {
        installOldVersion();
        reachReady(ZipWriter::release(QStringLiteral("new")).bytes());
        m_service->apply(false);
        QCOMPARE(finishInstall(), QByteArray("ok 1.1.2\n"));
        // The script file is still there after the install; it is the next start that clears it
        // away.
        QVERIFY(readAll(m_service->scriptPath()).contains("\nrestart=no\n"));
        // No program starts that could show the new version works, and the old folder is removed
        // all the same.
        QVERIFY(!QFileInfo::exists(InstallScript::previousFolderFor(installFolder())));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(installFolder() + QStringLiteral("/started.txt")));
    }
};

QTEST_GUILESS_MAIN(UpdateInstallTest)
#include "update_install_test.moc"
