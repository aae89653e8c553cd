#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The library's folders: names in display order (the order they were made), each with the ids of
// the playlists in it.
class LibraryFolders
{
public:
    using Folder = std::pair<QString, QStringList>;

    const QList<Folder> &folders() const { return m_folders; }
    QStringList names() const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    std::optional<QStringList> idsOf(const QString &name) const;
    // The first folder in order whose list holds the id.
    std::optional<QString> folderOf(const QString &id) const;

    // Appends an empty folder; false when the name is already a folder.
    bool append(const QString &name, const QStringList &ids = {});
    // False when there was no such folder.
    bool remove(const QString &name);
    // Keeps the folder's place and list. Refused (false) when the old name is no folder, or the
    // new one already is: two folders under one name would lose one of the lists.
    bool rename(const QString &oldName, const QString &newName);
    // Takes the id out of every folder (emptied folders stay), then appends it to `name` when one
    // is given, creating that folder at the end.
    void move(const QString &id, const std::optional<QString> &name);
    void clear() { m_folders.clear(); }

    friend bool operator==(const LibraryFolders &a, const LibraryFolders &b) { return a.m_folders == b.m_folders; }

private:
    qsizetype indexOf(const QString &name) const;

    QList<Folder> m_folders;
};
