#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Dialogs, menus and toasts as QML opens them: `Popups.showAppDialog(view, builder)`.
class Popups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Popups(QObject *parent = nullptr);

    // The general card dialog over the window of `context`, its content built from `builder`.
    // Returns the dialog; its closed() signal is the end, however it closes. Null without a window.
    Q_INVOKABLE QObject *showAppDialog(QQuickItem *context, QQmlComponent *builder);
    // The fixed-width card of the account dialogs; its content is built again on every store change.
    Q_INVOKABLE QObject *showCardDialog(QQuickItem *context, QQmlComponent *builder);
    // The same card for content that follows the state by its own bindings and keeps its input:
    // it is built once.
    Q_INVOKABLE QObject *showKeptCardDialog(QQuickItem *context, QQmlComponent *builder);

    Q_INVOKABLE QVariantMap menuEntry(const QString &value, const QString &icon, const QString &label,
                                      const QColor &colour = QColor()) const;

    // A short message in the window's messenger; nothing when the window has none.
    Q_INVOKABLE void showToast(QQuickItem *context, const QString &message, const QJSValue &undo = QJSValue());
    static void showToast(QQuickItem *context, const QString &message, std::function<void()> undo);

    // Builds a kit overlay (dialog or menu) from the module's file `name` in the overlay layer of
    // `context`, with the given initial properties. Null without a window or when it fails.
    static QObject *openOverlay(QQuickItem *context, const QString &name, const QVariantMap &properties);
    // The same for an overlay of another module, from its file address.
    static QObject *openOverlayFrom(QQuickItem *context, const QUrl &file, const QVariantMap &properties);
};
