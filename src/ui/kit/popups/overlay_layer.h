#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// What an entry of the overlay layer says about itself: `OverlayLayer.modal: true` on a pop-over or
// dialog that stands over the app while it shows, so the app's own shortcuts leave the keys to it.
class OverlayLayerAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool modal READ modal WRITE setModal NOTIFY modalChanged)

public:
    explicit OverlayLayerAttached(QObject *parent = nullptr);

    bool modal() const { return m_modal; }
    void setModal(bool modal);

Q_SIGNALS:
    void modalChanged();

private:
    bool m_modal = false;
};

// The layer over the whole app in which tooltips, flyouts, pop-overs, menus and dialogs show. The
// root view places it inside its scaling, so on a small window everything that shows in it shrinks
// with the rest of the app and sees the same virtual window size the pages see.
class OverlayLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(OverlayLayerAttached)

public:
    explicit OverlayLayer(QQuickItem *parent = nullptr);

    static OverlayLayerAttached *qmlAttachedProperties(QObject *object);

    // The layer the item's overlays belong in: the item's own layer when it already shows in one,
    // else the layer beside the item or beside the nearest of its ancestors that has one. Without a
    // layer (a view shown on its own) the window's content item; null without a window either.
    static QQuickItem *of(QQuickItem *item);

    // A visible entry marked modal shows in this layer.
    bool modalShown() const;
};
