#pragma once

#include "core/records/collection.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The tiles of Your Library's grid, in the order they show.
class LibraryTileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tiles come from the LibraryPageState.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        CollectionRole = Qt::UserRole + 1,
        ItemIdRole,
        NameRole,
        // "Playlist · <owner>" or "Album · <artists>".
        SubtitleRole,
        PinnedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_items.size()); }
    const QList<Collection> &items() const { return m_items; }
    // The view reads the tiles again only when the items or their pins changed.
    void setItems(const QList<Collection> &items, const QSet<QString> &pinned);

    static QString subtitleOf(const Collection &item);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Collection> m_items;
    QSet<QString> m_pinned;
};
