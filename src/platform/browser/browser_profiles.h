#pragma once

#include <QString>

// The browser profile folders of the hidden player, inside one profiles folder: "player" by
// default, "player-<pid>-<random>" while "player" belongs to a browser that still runs.
class BrowserProfiles
{
public:
    static QString defaultProfileName() { return QStringLiteral("player"); }

    // In use while its SingletonLock link (the browser's own lock, "<host>-<pid>") names this host
    // and a process that is alive. The link is only read, never followed.
    static bool isProfileInUse(const QString &folder);

    // Deletes every folder in `profilesFolder` but "player" and those in use. Links are never
    // followed (a link inside a profile is removed, not what it points at); failures are ignored.
    static void pruneProfiles(const QString &profilesFolder);

    // The folder the next browser uses, created (0700). A lock left by a browser that no longer
    // runs is removed so the browser does not refuse the folder.
    static QString chooseProfileFolder(const QString &profilesFolder);
};
