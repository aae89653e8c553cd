#pragma once

#include "core/records/collection.h"

#include <QString>
#include <QVariantList>

// The rows of the library's menus, each a kit menu entry (value, icon, label, colour) or a divider.
class LibraryMenuEntries
{
public:
    struct PlaylistFacts {
        bool editable = false; // the user may change its songs and details
        bool own = false;      // the user's own: deleted rather than only taken out of the library
        bool pinned = false;
        bool inFolder = false;
    };

    // Open, Edit Details… (editable only), Pin to Top or Unpin, Move to (Another) Folder…,
    // New Playlist…, a divider, then Delete Playlist… or Remove from Your Library in red.
    static QVariantList playlistEntries(const PlaylistFacts &facts);
    // Plain text rows: Open, Pin to Top or Unpin, Remove from Your Library.
    static QVariantList albumEntries(bool pinned);

    // The user's own playlist: no owner, or the signed-in user's; with no profile loaded, only one
    // without an owner.
    static bool isOwnPlaylist(const Collection &playlist, const QString &userId);
};
