#pragma once

#include <QString>
#include <QUrl>

// A browser's command line is readable by every user of the machine (/proc/<pid>/cmdline), so an
// address that must stay private is not put there. The browser starts on a small page in its own
// profile folder instead (0600 in a 0700 folder), which sends it on to the private address; the
// page is removed once the browser has followed it.
class LaunchPage
{
public:
    static QString fileName() { return QStringLiteral("launch.html"); }

    // Writes the page that forwards to `target` into `profileFolder` and gives its file address;
    // an empty address when it could not be written.
    static QUrl write(const QString &profileFolder, const QUrl &target);
    // Removes the page from `profileFolder` (nothing when it is not there).
    static void remove(const QString &profileFolder);
};
