/*
 * Puts a QML file of this module into the kit's card dialog and lets a coroutine wait until that
 * dialog is gone. run chains open and closed, while ensurePermission hands a prompt built on the
 * given view to the Spotify permission check. The coroutines take views, stores and dialogs as
 * QPointer, so one destroyed during a wait reads as null.
 */
#include "release_dialogs.h"

#include "dialog_permission_prompt.h"
#include "dialog_watch.h"

#include "app/store/app_store.h"
#include "spotify/api/ensure_spotify_permission.h"
#include "spotify/auth/spotify_account_interface.h"
#include "ui/kit/popups/popups.h"

#include <QCoroSignal>
#include <QQmlEngine>

QObject *ReleaseDialogs::open(QQuickItem *context, const QString &file, const QVariantMap &content,
                              const QVariantMap &dialog)
{
    if (!context || !context->window())
        return nullptr;
    QVariantMap properties = dialog;
    // Inserted after copying `dialog`, so a builderUrl or builderProperties among the caller's
    // card properties is overwritten.
    properties.insert(QStringLiteral("builderUrl"), QUrl(QStringLiteral("qrc:/Tallowen/Release/") + file));
    properties.insert(QStringLiteral("builderProperties"), content);
    return Popups::openOverlay(context, QStringLiteral("AppDialog.qml"), properties);
}

QCoro::Task<void> ReleaseDialogs::closed(QPointer<QObject> dialog)
{
    DialogWatch watch(dialog);
    if (watch.isGone())
        co_return;
    // Resumed on a later turn of the event loop, once the dialog is gone.
    co_await qCoro(&watch, &DialogWatch::gone);
}

QCoro::Task<void> ReleaseDialogs::run(QPointer<QQuickItem> context, QString file, QVariantMap content, QVariantMap dialog)
{
    // Null when the view is in no window; closed then completes at once.
    QPointer<QObject> shown = open(context, file, content, dialog);
    auto closing = closed(shown);
    co_await std::move(closing);
}

QCoro::Task<bool> ReleaseDialogs::ensurePermission(QPointer<QQuickItem> context, QPointer<AppStore> store,
                                                   bool needsLibrary, bool needsCoverUpload)
{
    SpotifyAccountInterface *account = store ? store->spotifyAccount() : nullptr;
    if (!account)
        co_return false;
    // Lives in the coroutine's frame, so it outlasts the awaited check that uses it.
    DialogPermissionPrompt prompt(context);
    auto permission = ensureSpotifyPermission(*account, prompt, needsLibrary, needsCoverUpload);
    co_return co_await std::move(permission);
}
