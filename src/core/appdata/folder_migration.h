#pragma once

#include <QString>

// Carrying the folders of the product's earlier name over to the new one. Both never fail
// towards their caller: a migration that cannot happen simply does not.

// Moves `oldFolder` to `newFolder` unless the new folder is in use (holds anything but
// errors.log). When the move fails, the content is copied instead and the old folder stays.
// Links are never followed, and a folder of another user is left alone.
void migrateLegacyFolder(const QString &oldFolder, const QString &newFolder);

// Copies the tree without overwriting existing files, skipping links and the browser profiles
// folder "spotify-player-profiles".
void copyFolderTree(const QString &source, const QString &target);
