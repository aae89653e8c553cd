#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data-protection key kept in a file of its own: 0600 in a 0700 folder of the user's config
// folder, never inside the app data folder (a copy of that folder must not carry its key).
class KeyFile
{
public:
    // `folder` empty: "<XDG config folder>/tallowen" ($XDG_CONFIG_HOME, else ~/.config).
    explicit KeyFile(const QString &folder = {});

    QString path() const { return m_path; }

    // The key when the file holds exactly one; a file others can read is narrowed to 0600 first.
    std::optional<QByteArray> read() const;
    // Stores `key` unless a key file already exists; returns the key now in the file (the existing
    // one when another start won the race), or none when it could not be written.
    std::optional<QByteArray> create(const QByteArray &key) const;

private:
    QString m_folder;
    QString m_path;
};
