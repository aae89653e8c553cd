#pragma once

#include "app/store/library_folders.h"
#include "core/records/collection.h"
#include "ui/library/library_view.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which of the user's playlists and saved albums Your Library shows, and in which order: the kind,
// the open folder, the search text and the sort order, with the pinned items always first.
class LibraryItemFilter
{
public:
    struct Library
    {
        QList<Collection> playlists; // in the library's order
        QList<Collection> albums;
        QStringList pinned; // newest pin first
        LibraryFolders folders;
        std::optional<QString> openFolder;
        // The signed-in Spotify user; none until the profile is known.
        std::optional<QString> userId;
    };

    static QList<Collection> filterLibraryItems(const Library &library, LibraryKind kind, const QString &searchText,
                                                LibrarySort sort);

    // A playlist without an owner, or one the signed-in user owns; without a profile only those
    // without an owner.
    static bool isMine(const Collection &item, const std::optional<QString> &userId);
};
