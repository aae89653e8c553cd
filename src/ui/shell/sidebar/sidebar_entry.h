#pragma once

#include "core/records/collection.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the sidebar's library list: a tile, a button or a loading placeholder.
struct SidebarEntry
{
    enum class Kind { Liked, Recent, Library, NewPlaylist, Placeholder, Folder, Playlist, Album, Connect };

    Kind kind = Kind::Liked;
    // Unique within one list, and the same from one rebuild to the next for the same row, so a
    // rebuild keeps the tiles (and their open flyouts) that stay.
    QString key;
    QString title;
    QString subtitle;
    QColor accent;
    bool selected = false;
    std::optional<Collection> collection; // playlists and albums
    QString folderName;
    QStringList folderIds;

    // Equal as the sidebar shows and uses them.
    friend bool operator==(const SidebarEntry &a, const SidebarEntry &b);
};

// "liked", "recent", "library", "newPlaylist", "placeholder", "folder", "playlist", "album",
// "connect": the names QML reads.
QString sidebarEntryKindName(SidebarEntry::Kind kind);
