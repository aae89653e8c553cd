#include "app/store/library_folders.h"

QStringList LibraryFolders::names() const
{
    QStringList result;
    result.reserve(m_folders.size());
    for (const Folder &folder : m_folders)
        result.append(folder.first);
    return result;
}

qsizetype LibraryFolders::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        if (m_folders[i].first == name)
            return i;
    }
    return -1;
}

std::optional<QStringList> LibraryFolders::idsOf(const QString &name) const
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        return std::nullopt;
    return m_folders[index].second;
}

std::optional<QString> LibraryFolders::folderOf(const QString &id) const
{
    for (const Folder &folder : m_folders) {
        if (folder.second.contains(id))
            return folder.first;
    }
    return std::nullopt;
}

bool LibraryFolders::append(const QString &name, const QStringList &ids)
{
    if (contains(name))
        return false;
    m_folders.append({name, ids});
    return true;
}

bool LibraryFolders::remove(const QString &name)
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        return false;
    m_folders.removeAt(index);
    return true;
}

bool LibraryFolders::rename(const QString &oldName, const QString &newName)
{
    const qsizetype index = indexOf(oldName);
    if (index < 0 || oldName == newName || contains(newName))
        return false;
    m_folders[index].first = newName;
    return true;
}

void LibraryFolders::move(const QString &id, const std::optional<QString> &name)
{
    for (Folder &folder : m_folders)
        folder.second.removeAll(id);
    if (!name)
        return;
    const qsizetype index = indexOf(*name);
    if (index >= 0)
        m_folders[index].second.append(id);
    else
        m_folders.append({*name, QStringList{id}});
}
