/*
 * Turns plain facts about a playlist or album into menu rows, without reading a store or an
 * account itself. LibraryMenus gathers the facts, passes them in and later gets a row's value back
 * in choose(), so the value strings here must match the ones compared there. A row's label and
 * icon may change with the facts while its value stays the same.
 */
#include "library_menu_entries.h"

#include "ui/kit/tracks/track_menu_entries.h"

QVariantList LibraryMenuEntries::playlistEntries(const PlaylistFacts &facts)
{
    using Entries = TrackMenuEntries;
    QVariantList list{Entries::menuEntry(QStringLiteral("open"), QStringLiteral("open"), QStringLiteral("Open"))};
    if (facts.editable)
        list << Entries::menuEntry(QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Edit Details\u2026"));
    // An outlined pin on a pinned item (it comes off), a filled one otherwise.
    list << (facts.pinned ? Entries::menuEntry(QStringLiteral("pin"), QStringLiteral("pin-outline"), QStringLiteral("Unpin"))
                          : Entries::menuEntry(QStringLiteral("pin"), QStringLiteral("pin"), QStringLiteral("Pin to Top")));
    list << Entries::menuEntry(QStringLiteral("folder"), QStringLiteral("folder"),
                               facts.inFolder ? QStringLiteral("Move to Another Folder\u2026")
                                              : QStringLiteral("Move to Folder\u2026"));
    list << Entries::menuEntry(QStringLiteral("new"), QStringLiteral("playlist-add"), QStringLiteral("New Playlist\u2026"));
    list << Entries::divider();
    // Both forms carry the value "delete", so choose() runs the same removal step whichever label
    // was shown.
    list << (facts.own ? Entries::menuEntry(QStringLiteral("delete"), QStringLiteral("delete"),
                                            QStringLiteral("Delete Playlist\u2026"), Entries::DestructiveColour)
                       : Entries::menuEntry(QStringLiteral("delete"), QStringLiteral("remove-circle"),
                                            QStringLiteral("Remove from Your Library"), Entries::DestructiveColour));
    return list;
}

QVariantList LibraryMenuEntries::albumEntries(bool pinned)
{
    using Entries = TrackMenuEntries;
    // The icons are left empty. Taking an album out has the value "remove", not the playlist
    // menu's "delete".
    return {Entries::menuEntry(QStringLiteral("open"), QString(), QStringLiteral("Open")),
            Entries::menuEntry(QStringLiteral("pin"), QString(), pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin to Top")),
            Entries::menuEntry(QStringLiteral("remove"), QString(), QStringLiteral("Remove from Your Library"))};
}

bool LibraryMenuEntries::isOwnPlaylist(const Collection &playlist, const QString &userId)
{
    // Owner "u1" matches user "u1", but not "u2" or an empty id.
    return playlist.ownerId.isEmpty() || (!userId.isEmpty() && playlist.ownerId == userId);
}
