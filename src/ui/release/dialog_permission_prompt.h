#pragma once

#include "spotify/api/spotify_permission_prompt.h"

#include <QPointer>
#include <QQuickItem>

// The permission prompt as the screens show it: a box with PlaylistPermissionPrompt over the
// window of a view, which closes by itself once the scope is granted. Without a view in a window
// nothing shows and the wait ends at once.
class DialogPermissionPrompt : public SpotifyPermissionPrompt
{
public:
    explicit DialogPermissionPrompt(QPointer<QQuickItem> context);

    QCoro::Task<void> showPermissionPrompt(bool needsLibraryEdits, bool needsCoverUploads) override;

private:
    QPointer<QQuickItem> m_context;
};
