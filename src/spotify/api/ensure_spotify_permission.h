#pragma once

#include <QCoroTask>

class SpotifyAccountInterface;
class SpotifyPermissionPrompt;

// The gate before any playlist or library write: true when the needed scope is granted, or is
// granted while the prompt is open; false when the prompt closed without it.
QCoro::Task<bool> ensureSpotifyPermission(SpotifyAccountInterface &account, SpotifyPermissionPrompt &prompt,
                                          bool needsLibraryEdits = false, bool needsCoverUploads = false);
