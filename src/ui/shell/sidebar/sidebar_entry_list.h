#pragma once

#include "core/records/collection.h"
#include "app/store/app_navigation.h"
#include "app/store/library_folders.h"
#include "sidebar_entry.h"

#include <QList>
#include <QStringList>

#include <optional>

class AppStore;

// What the sidebar's library list shows, worked out from the store and the Spotify library.
class SidebarEntryList
{
public:
    static constexpr int PlaceholderCount = 4;

    // Everything the list is made from.
    struct Input {
        bool connected = false;
        bool libraryLoading = false;
        QList<Collection> playlists; // in the library's order
        QList<Collection> savedAlbums;
        QStringList pinned; // in pin order
        LibraryFolders folders;
        std::optional<QString> openFolder;
        AppPage page = AppPage::Explore;
        bool navStackEmpty = true;
        // The id of the collection whose release page is on top of the navigation stack.
        std::optional<QString> topReleaseId;
        qsizetype likedCount = 0;
        qsizetype listenCount = 0;
        bool privateSession = false;
    };

    // Reads the store; this also creates the listening history when the store has not made it yet.
    static Input inputFrom(AppStore &store);
    static QList<SidebarEntry> build(const Input &input);

    static QString songCountText(qint64 count);
    static QString playCountText(qint64 count);
    static QString folderSubtitle(qsizetype playlistCount);
    static QString albumSubtitle(const QString &artist);

    static QColor likedAccent();
    static QColor recentAccent();
    static QColor folderAccent();
};
