#pragma once

#include "app/store/app_store.h"
#include "ui/library/library_tile_list.h"
#include "ui/library/library_view.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Your Library's state while the page is shown: the kind, the sort order and the search text (all
// held here, never saved), the open folder (the store's), and what follows from them: the tiles,
// the title, the count line and what the page shows when there are no tiles. Follows the Spotify
// link, the library's playlists and albums, the pins and the folders as they change.
class LibraryPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(LibraryView::Sort sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(LibraryView::Kind kindFilter READ kindFilter WRITE setKindFilter NOTIFY kindFilterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortOrderChanged)
    // [{kind, label}] for the four kind chips.
    Q_PROPERTY(QVariantList kindChips READ kindChips CONSTANT)
    Q_PROPERTY(LibraryTileList *tiles READ tiles CONSTANT)
    Q_PROPERTY(bool spotifyConnected READ spotifyConnected NOTIFY changed)
    Q_PROPERTY(QStringList folders READ folders NOTIFY changed)
    // The open folder's name; "" with none open.
    Q_PROPERTY(QString openFolder READ openFolder NOTIFY changed)
    Q_PROPERTY(bool folderOpen READ folderOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    // "connect" (Spotify is not linked), "tiles" or "empty".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    // The glyph of the empty block: "library", "search-off" or "folder-open".
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY changed)

public:
    static inline const QString ConnectMessage =
        QStringLiteral("Connect Spotify in Settings to see your playlists and saved albums here.");
    static inline const QString FirstUseMessage = QStringLiteral("Your playlists and saved albums show up here.");
    static inline const QString NothingMatchesMessage = QStringLiteral("Nothing matches.");
    static inline const QString EmptyFolderMessage =
        QStringLiteral("This folder is empty. Right-click a playlist and choose \u201CMove to Folder\u201D.");

    explicit LibraryPageState(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    LibrarySort sortOrder() const { return m_sort; }
    void setSortOrder(LibrarySort sort);
    LibraryKind kindFilter() const { return m_kind; }
    void setKindFilter(LibraryKind kind);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QString sortLabel() const { return LibraryView::sortLabel(m_sort); }
    QVariantList kindChips() const;
    LibraryTileList *tiles() const { return m_tiles; }

    bool spotifyConnected() const;
    QStringList folders() const;
    QString openFolder() const;
    bool folderOpen() const { return !openFolder().isEmpty(); }
    QString title() const;
    QString countLine() const;
    QString content() const;
    QString emptyMessage() const;
    QString emptyIcon() const;

    // A kind chip: that kind, and no folder open.
    Q_INVOKABLE void chooseKind(LibraryView::Kind kind);
    // A folder chip: opens the folder, or closes it when it is the open one.
    Q_INVOKABLE void toggleFolder(const QString &name);
    // The back arrow.
    Q_INVOKABLE void closeFolder();
    // "Delete folder (its playlists stay)", at once and without asking.
    Q_INVOKABLE void deleteOpenFolder();
    // [{value, label, current}] for the sort menu.
    Q_INVOKABLE QVariantList sortMenuEntries() const;

Q_SIGNALS:
    void storeChanged();
    void sortOrderChanged();
    void kindFilterChanged();
    void searchTextChanged();
    // After any change of what the page shows.
    void changed();

private:
    void rebuild();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    LibrarySort m_sort = LibrarySort::Recent;
    LibraryKind m_kind = LibraryKind::All;
    QString m_search;
    LibraryTileList *m_tiles; // child
};
