#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

class AppStore;

// How the library screens open their dialogs and wait for them: a file of this module as the
// content of the kit's card dialog over the window of a view, a wait that ends when the dialog has
// gone (however it closed), and the permission check every Spotify change starts with.
class ReleaseDialogs
{
public:
    // The card dialog over `context`'s window with qrc:/Tallowen/Release/<file> as its content.
    // `content` sets the content's properties, `dialog` the card's (fixedWidth, ...). Null when the
    // view is in no window.
    static QObject *open(QQuickItem *context, const QString &file, const QVariantMap &content,
                         const QVariantMap &dialog = {});
    // Completes once the dialog is gone; at once for none.
    static QCoro::Task<void> closed(QPointer<QObject> dialog);
    // Opens and waits.
    static QCoro::Task<void> run(QPointer<QQuickItem> context, QString file, QVariantMap content,
                                 QVariantMap dialog = {});

    // The view still shows in a window: a step that waited goes on only then.
    static bool mounted(const QPointer<QQuickItem> &context) { return context && context->window(); }

    // True when the Spotify scope the change needs is granted; otherwise shows the permission
    // dialog over `context` and answers whether the scope is granted once it has closed. False
    // without a store, a Spotify link or (when the scope is missing) a view to show the dialog on.
    static QCoro::Task<bool> ensurePermission(QPointer<QQuickItem> context, QPointer<AppStore> store,
                                              bool needsLibrary = false, bool needsCoverUpload = false);

    // The width of the permission dialog's box and the space round its content.
    static constexpr int PermissionBoxWidth = 380;
    static constexpr int PermissionBoxPadding = 22;
};
