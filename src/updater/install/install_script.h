#pragma once

#include <QString>

// The POSIX sh script that installs a downloaded update after the app has exited: it waits for
// the app's process, checks the archive's SHA-256 again, refuses entries that would leave the
// staging folder, unpacks with bsdtar into a fresh folder beside the install folder, swaps the two
// (the old one stays until the new one is in place), writes result.txt and starts tallowen again.
struct InstallScript {
    QString archivePath;
    QString archiveSha256; // lower-case hexadecimal
    QString installFolder;
    QString resultPath;
    QString entriesPath;   // scratch list of the archive's entries
    qint64 processId = 0;
    QString runningVersion;
    bool restart = true;

    // The fresh folder the archive is unpacked into, and where the old installation waits until
    // the new one is in place: hidden siblings of the install folder, so the swap is two renames
    // on one file system.
    static QString stagingFolderFor(const QString &installFolder);
    static QString previousFolderFor(const QString &installFolder);

    // `text` as one single-quoted sh word: nothing inside it is expanded.
    static QString quoted(const QString &text);

    QString text() const;
};
