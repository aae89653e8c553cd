#pragma once

#include "sidebar_entry.h"

#include "app/store/app_store.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>

#include <QCoroTask>

#include <optional>

// The sidebar's library list as a model. It reads the store, the Spotify link and the Spotify
// library, and works the list out again on every notification of any of them. Rows that stay keep
// their delegates: only changed rows are updated, so an open flyout survives a rebuild.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        TitleRole,
        SubtitleRole,
        AccentRole,
        SelectedRole,
        CollectionRole,
        CollectionIdRole,
        ArtworkRole,
        HasMenuRole,
    };

    explicit SidebarModel(QObject *parent = nullptr);

    AppStore *store() const;
    void setStore(AppStore *store);

    int count() const { return int(m_entries.size()); }
    const QList<SidebarEntry> &entries() const { return m_entries; }
    std::optional<SidebarEntry> entry(const QString &key) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The entry's tap, with the origin of the page transition (a point or undefined).
    Q_INVOKABLE void tap(const QString &key, const QVariant &origin);

    // The entry's play action: the list it plays from its first song. Nothing happens when the
    // list is empty. The store outlives every sidebar, so the task needs only the store.
    static QCoro::Task<void> playEntry(AppStore *store, SidebarEntry entry);

    // Works the list out again now.
    void rebuild();

Q_SIGNALS:
    void storeChanged();
    void countChanged();
    // New playlist: the library screens open the playlist editor.
    void newPlaylistRequested();

private:
    void followSpotifyClient();
    void apply(const QList<SidebarEntry> &entries);

    QPointer<AppStore> m_store;
    QList<SidebarEntry> m_entries;
    QMetaObject::Connection m_storeConnection;
    QMetaObject::Connection m_accountConnection;
    QMetaObject::Connection m_clientConnection;
};
