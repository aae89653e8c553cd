#pragma once

#include <QString>
#include <QStringList>

// The POSIX sh script that installs a downloaded update after the app has exited: it waits for
// the app's process, checks the archive's SHA-256 again, refuses entries that would leave the
// staging folder, unpacks with bsdtar into a fresh folder beside the install folder, checks once
// more that the install folder holds only what its install manifest lists, swaps the two folders
// and writes the new manifest. With a restart it then starts the new tallowen and keeps the old
// folder until the new one has shown its window (it touches `startedPath`); when it does not
// within `startWaitSeconds`, or ends before, the old folder is put back and started instead.
// result.txt says "ok" or "failed" and the running version.
struct InstallScript {
    QString archivePath;
    QString archiveSha256; // lower-case hexadecimal
    QString installFolder;
    QString resultPath;
    QString entriesPath;   // scratch list of the archive's entries
    QString startedPath;   // touched by the new version once its window shows
    qint64 processId = 0;
    QString runningVersion;
    bool restart = true;
    int startWaitSeconds = 60;

    // The programs the script needs besides the shell and coreutils' basics.
    static QStringList requiredTools();
    // The list of installed entries kept in the install folder, one relative path a line.
    static QString manifestName() { return QStringLiteral("install-manifest.txt"); }

    // The fresh folder the archive is unpacked into, and where the old installation waits until
    // the new one is in place: hidden siblings of the install folder, so the swap is two renames
    // on one file system.
    static QString stagingFolderFor(const QString &installFolder);
    static QString previousFolderFor(const QString &installFolder);

    // `text` as one single-quoted sh word: nothing inside it is expanded.
    static QString quoted(const QString &text);

    QString text() const;
};
