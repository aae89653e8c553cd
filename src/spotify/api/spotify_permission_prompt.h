#pragma once

#include <QCoroTask>

// The screens' permission prompt: shows the dialog that offers to sign in again for the write
// scopes, and completes when the dialog has closed (dismissed by the user, or closed by itself
// once the scope was granted).
class SpotifyPermissionPrompt
{
public:
    virtual ~SpotifyPermissionPrompt() = default;
    virtual QCoro::Task<void> showPermissionPrompt(bool needsLibraryEdits, bool needsCoverUploads) = 0;
};
