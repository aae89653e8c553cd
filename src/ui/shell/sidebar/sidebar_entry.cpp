#include "sidebar_entry.h"

bool operator==(const SidebarEntry &a, const SidebarEntry &b)
{
    if (a.kind != b.kind || a.key != b.key || a.title != b.title || a.subtitle != b.subtitle || a.accent != b.accent
        || a.selected != b.selected || a.folderName != b.folderName || a.folderIds != b.folderIds
        || a.collection != b.collection)
        return false;
    return true;
}

QString sidebarEntryKindName(SidebarEntry::Kind kind)
{
    switch (kind) {
    case SidebarEntry::Kind::Liked:
        return QStringLiteral("liked");
    case SidebarEntry::Kind::Recent:
        return QStringLiteral("recent");
    case SidebarEntry::Kind::Library:
        return QStringLiteral("library");
    case SidebarEntry::Kind::NewPlaylist:
        return QStringLiteral("newPlaylist");
    case SidebarEntry::Kind::Placeholder:
        return QStringLiteral("placeholder");
    case SidebarEntry::Kind::Folder:
        return QStringLiteral("folder");
    case SidebarEntry::Kind::Playlist:
        return QStringLiteral("playlist");
    case SidebarEntry::Kind::Album:
        return QStringLiteral("album");
    case SidebarEntry::Kind::Connect:
        return QStringLiteral("connect");
    }
    return {};
}
