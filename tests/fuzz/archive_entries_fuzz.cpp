// The update installer's checks of an archive's entries, on archives whose entries the input
// names. The input is one entry a line: "f<name>" a file, "d<name>" a folder, "l<name>\t<target>"
// a symbolic link. The archive goes through the installer's own commands (taken from the script
// it writes): the listing check, the unpacking into the staging folder, and the checks that
// follow. Nothing may ever land outside the staging folder (the unpacking comes before the checks
// of what it unpacked), and what passes them all holds only plain files and folders.

#include "fuzz_checks.h"
#include "fuzz_process.h"
#include "support/updates/zip_writer.h"

#include "updater/install/install_script.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace {

QString checks;
int runs = 0;

// The script's commands from the listing of the archive to its last check of what was unpacked,
// as a script of their own that ends 0 when the archive passes.
QString entryChecks()
{
    const QStringList lines = InstallScript().text().split(QLatin1Char('\n'));
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (first < 0 && lines[i].contains(QLatin1String("bsdtar -tf")))
            first = i;
        if (first >= 0 && lines[i].contains(QLatin1String("-links +1")))
            last = i;
    }
    if (first < 0 || last < 0) {
        std::fprintf(stderr, "archive_entries: the installer's entry checks are not where they were\n");
        std::abort();
    }
    QStringList body = lines.mid(first, last - first + 1);
    for (QString &line : body)
        line.replace(QLatin1String("return 1"), QLatin1String("exit 1"));
    return QStringLiteral("zip=\"$1\"\nentries=\"$2\"\nstage=\"$3\"\n") + body.join(QLatin1Char('\n')) + QStringLiteral("\nexit 0\n");
}

ZipWriter archiveOf(const QByteArray &input)
{
    ZipWriter zip;
    for (const QByteArray &line : input.split('\n')) {
        if (line.size() < 2)
            continue;
        const QByteArray rest = line.mid(1);
        switch (line.front()) {
        case 'd':
            zip.folder(QString::fromUtf8(rest));
            break;
        case 'l':
            zip.symlink(QString::fromUtf8(rest.left(rest.indexOf('\t'))), QString::fromUtf8(rest.mid(rest.indexOf('\t') + 1)));
            break;
        default:
            zip.file(QString::fromUtf8(rest), QByteArrayLiteral("content"));
            break;
        }
    }
    return zip;
}

// Every path under `folder`, links not followed.
QStringList everythingIn(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    checks = entryChecks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray input = FuzzChecks::bytes(data, size);
    // A sandbox two folders deep: an entry that climbs out of the staging folder lands in one of
    // them, or beside the sandbox in a folder of its own.
    const QString sandbox = FuzzProcess::path(QStringLiteral("archives/run-%1").arg(++runs));
    QDir(FuzzProcess::path(QStringLiteral("archives"))).removeRecursively();
    const QString install = sandbox + QStringLiteral("/apps/tallowen");
    QDir().mkpath(install);
    const QString archive = sandbox + QStringLiteral("/apps/Tallowen-9.9.9.zip");
    const QString entries = sandbox + QStringLiteral("/apps/entries.txt");
    const QString stage = InstallScript::stagingFolderFor(install);
    if (!archiveOf(input).writeTo(archive))
        return 0;
    const QStringList before = everythingIn(FuzzProcess::path(QStringLiteral("archives")));

    QProcess sh;
    sh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sh.setStandardOutputFile(QProcess::nullDevice());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), checks, QStringLiteral("checks"), archive, entries, stage});
    require(sh.waitForFinished(20000), "archive_entries", "the checks did not end");
    // Refused archives are never installed, but whatever the unpacking did is done by then.
    const bool passed = sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0;
    for (const QString &path : everythingIn(FuzzProcess::path(QStringLiteral("archives")))) {
        if (before.contains(path) || path == entries || path == stage)
            continue;
        require(path.startsWith(stage + QLatin1Char('/')), "archive_entries", "an archive wrote outside the staging folder");
        const QFileInfo info(path);
        require(!passed || (!info.isSymLink() && (info.isFile() || info.isDir())), "archive_entries",
                "an accepted archive put something other than files and folders in place");
    }
    return 0;
}
