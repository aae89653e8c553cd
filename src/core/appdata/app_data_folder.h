#pragma once

#include "core/appdata/protected_file.h"
#include "platform/protect/data_protector.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

// The one folder that holds the app's state ("<base>/Tallowen", 0700), with the protector its
// protected files use. Shared by the store, the player and the services for the whole run.
class AppDataFolder
{
public:
    // A folder not opened yet: no path, no keys (nothing can be read or written through it).
    AppDataFolder() = default;
    AppDataFolder(const QString &path, std::shared_ptr<DataProtector> protector);

    QString path() const { return m_path; }
    const std::shared_ptr<DataProtector> &protector() const { return m_protector; }

    // The path of a file directly in the folder. Throws std::invalid_argument for a name that is
    // empty or holds "/", ".." or NUL: names never leave the folder.
    QString file(const QString &name) const;
    ProtectedFile protectedFile(const QString &name) const;

    // "Forget this PC": deletes every protected file directly in the folder (and the copies of
    // unreadable ones moved aside), then lets the protector start afresh, with a new key when it
    // had none. Plain files (errors.log, caches) stay. False when a file could not be deleted.
    bool forgetProtectedData() const;

    // A file name built from an outside id: everything but letters, digits, "-" and "_" is
    // percent-encoded, so ids like "../x" or "a/b" stay one harmless name.
    static QString encodeName(const QString &id);

private:
    QString m_path;
    std::shared_ptr<DataProtector> m_protector;
};

// The app data folder cannot be created; the sentence says where.
class AppDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The folder names the product used before: its earlier name joined with the UI toolkit's name.
QStringList legacyAppDataFolderNames();

// Chooses the base folder, carries over the legacy folders (the data folder and the song cache in
// the temporary folder), creates the folder and finds the protection keys (in the keyring that
// `protection` names). Throws AppDataError when the folder cannot be created.
QCoro::Task<AppDataFolder> openAppDataFolder(DataProtector::Options protection = DataProtector::defaultOptions());
