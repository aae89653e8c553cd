#pragma once

#include "ui/kit/popups/tooltip_placement.h"

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The kit's helpers as QML calls them: `Kit.abbreviatedCount(n)`, `Kit.transitionOriginOf(item)`.
class Kit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Kit(QObject *parent = nullptr);

    // The id under which the app serves its own pictures: image://tallowen/...
    static constexpr const char *ImageProviderId = "tallowen";

    Q_INVOKABLE QString abbreviatedCount(qint64 count) const;
    Q_INVOKABLE QString stripFeaturing(const QString &title) const;
    Q_INVOKABLE QString formatTrackTime(double seconds) const;
    Q_INVOKABLE QString avatarInitial(const QString &name) const;

    // Whether an artist name leads to the artist page: it needs an artist id, and a Spotify artist
    // also needs the Spotify link.
    Q_INVOKABLE bool isArtistLink(const QString &artistId, const QString &source, bool spotifyConnected) const;

    // The centre of the item in the primary page background's coordinates (window coordinates when
    // no primary background is on screen); undefined while the item has no size.
    Q_INVOKABLE QVariant transitionOriginOf(QQuickItem *item) const;
    static QVariant transitionOriginOf(QQuickItem *item, QQuickItem *primaryBackground);

    // The layer over the app in which the item's tooltips, flyouts and pop-overs show
    // (`OverlayLayer::of`); null while the item is in no window.
    Q_INVOKABLE QQuickItem *overlayLayerOf(QQuickItem *item) const;
    // The control Tab (forward) or Shift+Tab moves to from `from` without leaving `scope`
    // (`FocusTrap::nextWithin`); null when the scope holds none.
    Q_INVOKABLE QQuickItem *nextFocusWithin(QQuickItem *scope, QQuickItem *from, bool forward) const;
    // The item that has the keyboard focus in the item's window, or gets it back once the window
    // is active again (`KeyboardFocus::holder`): where an overlay hands the keyboard back to.
    Q_INVOKABLE QQuickItem *focusHolderOf(QQuickItem *item) const;
    // That item is `scope` or lies inside it, whether or not the window is active.
    Q_INVOKABLE bool holdsFocus(QQuickItem *scope) const;
    // Where a tooltip's bubble shows beside its child (`TooltipPlacement::place`).
    Q_INVOKABLE TooltipPlacement tooltipPlacement(const QRectF &child, const QSizeF &bubble, const QSizeF &bounds) const;

    // A colour of its own for every item, stable for the run.
    Q_INVOKABLE QColor placeholderColorFor(const QString &text) const;
    // The non-negative seed of an item's generated art.
    Q_INVOKABLE int artSeed(const QString &text) const;

    // An image address from outside, when it is one the app may load (http, https or the app's own
    // pictures); an empty address otherwise, which shows the placeholder.
    Q_INVOKABLE QUrl safeImageSource(const QUrl &source) const;
};
