/*
 * Opens dialogs and toasts for a context item. The dialog methods differ only in the file and
 * initial properties they pass on; openOverlay turns a file name into an address, and
 * openOverlayFrom builds the item, hangs it in the overlay layer and moves the keyboard focus to
 * it until it is destroyed. Toasts take a separate path, to the messenger of the context's window.
 */
#include "ui/kit/popups/popups.h"

#include "ui/kit/access/keyboard_focus.h"
#include "ui/kit/popups/overlay_layer.h"
#include "ui/kit/popups/toast_host_base.h"
#include "ui/kit/tracks/track_menu_entries.h"

#include <QQmlContext>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtDebug>

Popups::Popups(QObject *parent)
    : QObject(parent)
{
}

QObject *Popups::showAppDialog(QQuickItem *context, QQmlComponent *builder)
{
    return openOverlay(context, QStringLiteral("AppDialog.qml"),
                       {{QStringLiteral("builder"), QVariant::fromValue(builder)}});
}

QObject *Popups::showCardDialog(QQuickItem *context, QQmlComponent *builder)
{
    return openOverlay(context, QStringLiteral("CardDialog.qml"),
                       {{QStringLiteral("builder"), QVariant::fromValue(builder)}});
}

// Differs from showCardDialog only in turning rebuildsOnStoreChange off; there the property keeps
// the value the file gives it.
QObject *Popups::showKeptCardDialog(QQuickItem *context, QQmlComponent *builder)
{
    return openOverlay(context, QStringLiteral("CardDialog.qml"),
                       {{QStringLiteral("builder"), QVariant::fromValue(builder)},
                        {QStringLiteral("rebuildsOnStoreChange"), false}});
}

QVariantMap Popups::menuEntry(const QString &value, const QString &icon, const QString &label,
                              const QColor &colour) const
{
    return TrackMenuEntries::menuEntry(value, icon, label, colour);
}

void Popups::showToast(QQuickItem *context, const QString &message, const QJSValue &undo)
{
    // Stays empty when the script passes no function, and an empty action is what makes the toast
    // show without an undo.
    std::function<void()> action;
    if (undo.isCallable())
        action = [undo]() mutable { undo.call(); };
    // The std::function argument selects the static overload, so this does not call itself.
    showToast(context, message, std::move(action));
}

void Popups::showToast(QQuickItem *context, const QString &message, std::function<void()> undo)
{
    // Without a host the action is dropped along with the message and never runs.
    if (ToastHostBase *host = ToastHostBase::forItem(context))
        host->show(message, std::move(undo));
}

QObject *Popups::openOverlay(QQuickItem *context, const QString &name, const QVariantMap &properties)
{
    return openOverlayFrom(context, QUrl(QStringLiteral("qrc:/Tallowen/Kit/") + name), properties);
}

QObject *Popups::openOverlayFrom(QQuickItem *context, const QUrl &file, const QVariantMap &properties)
{
    if (!context || !context->window())
        return nullptr;
    QQmlEngine *engine = qmlEngine(context);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, file);
    // The properties are set before creation completes, so the overlay's bindings and completion
    // handlers already see them. Nothing waits for the component, so the file has to load
    // synchronously, as a qrc address does.
    QObject *object = component.createWithInitialProperties(properties, qmlContext(context));
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning().noquote() << "Tallowen.Kit: cannot open" << file.toString() << component.errorString();
        delete object;
        return nullptr;
    }
    // Lets QML call destroy() on the overlay. The QObject parent set below keeps the garbage
    // collector from deleting it while no script refers to it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
    QQuickItem *layer = OverlayLayer::of(context);
    // An overlay takes the keyboard focus while it shows and hands it back when it goes, so the
    // keyboard carries on where it was.
    const QPointer<QQuickItem> previous = KeyboardFocus::holder(context->window());
    // Never null here, since the context has a window. The parent item makes the overlay visible
    // in the layer; the QObject parent ties its lifetime to it.
    item->setParentItem(layer);
    item->setParent(layer);
    item->forceActiveFocus(Qt::PopupFocusReason);
    // With the layer as receiver, the connection ends when the layer itself goes, so no focus is
    // handed back during that teardown.
    QObject::connect(item, &QObject::destroyed, layer, [previous] {
        if (previous && previous->isVisible())
            previous->forceActiveFocus(Qt::PopupFocusReason);
    });
    return item;
}
