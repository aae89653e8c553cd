#pragma once

#include "app/store/library_folders.h"

#include <QAbstractListModel>

// The library's folders for Your Library, in display order.
class FolderListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        PlaylistIdsRole,
        PlaylistCountRole,
        OpenRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_folders.size()); }
    // Resets the view only when the names or their order changed.
    void setFolders(const LibraryFolders &folders, const std::optional<QString> &openFolder);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<LibraryFolders::Folder> m_folders;
    std::optional<QString> m_open;
};
