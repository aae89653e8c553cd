#include "app/store/folder_list_model.h"

void FolderListModel::setFolders(const LibraryFolders &folders, const std::optional<QString> &openFolder)
{
    if (folders.folders() == m_folders && openFolder == m_open)
        return;
    const QStringList oldNames = [this] {
        QStringList names;
        for (const auto &folder : std::as_const(m_folders))
            names.append(folder.first);
        return names;
    }();
    const bool sameRows = oldNames == folders.names();
    const bool countChanges = folders.folders().size() != m_folders.size();
    if (sameRows) {
        m_folders = folders.folders();
        m_open = openFolder;
        if (!m_folders.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_folders.size()) - 1));
        return;
    }
    beginResetModel();
    m_folders = folders.folders();
    m_open = openFolder;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_folders.size())
        return {};
    const auto &[name, ids] = m_folders[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return name;
    case PlaylistIdsRole:
        return ids;
    case PlaylistCountRole:
        return int(ids.size());
    case OpenRole:
        return m_open == name;
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {PlaylistIdsRole, "playlistIds"},
        {PlaylistCountRole, "playlistCount"},
        {OpenRole, "open"},
    };
}
