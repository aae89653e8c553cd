/*
 * Opens the sort menu as an overlay anchored to the button that asked for it, passing the entries
 * and the callback on as properties.
 */
#include "ui/library/library_overlays.h"

#include "ui/kit/popups/overlay_layer.h"
#include "ui/kit/popups/popups.h"

#include <QUrl>

QObject *LibraryOverlays::showSortMenu(QQuickItem *button, const QVariantList &entries, const QJSValue &onChosen)
{
    // Both checks come before mapToItem, which needs a real layer to convert the button's position
    // into.
    if (!button || !button->window())
        return nullptr;
    QQuickItem *layer = OverlayLayer::of(button);
    if (!layer)
        return nullptr;
    // Below the button's right end, in the layer's own coordinates (the root view may scale it).
    const QPointF anchor = button->mapToItem(layer, QPointF(button->width(), button->height() + 6));
    // The anchor is the button's right edge, 6 units below its bottom: a 100 by 30 button anchors
    // at its own point (100, 36).
    return Popups::openOverlayFrom(button, QUrl(QStringLiteral("qrc:/Tallowen/Library/LibrarySortMenu.qml")),
                                   {{QStringLiteral("entries"), entries},
                                    {QStringLiteral("onChosen"), QVariant::fromValue(onChosen)},
                                    {QStringLiteral("anchorRight"), anchor.x()},
                                    {QStringLiteral("anchorY"), anchor.y()}});
}
