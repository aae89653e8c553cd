/*
 * Answers QML's helper calls, many of them by passing the arguments straight to the kit's text,
 * focus, overlay and tooltip code. Worked out here are the artist link rule, the transition
 * origin, the colours and seeds drawn from a text's hash, and the filter on image addresses. None
 * of the calls keeps state in the object.
 */
#include "ui/kit/env/kit.h"

#include "ui/kit/access/focus_trap.h"
#include "ui/kit/access/keyboard_focus.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/popups/overlay_layer.h"
#include "ui/kit/text/text_formats.h"

#include <QHash>
#include <QQuickWindow>

#include <array>

Kit::Kit(QObject *parent)
    : QObject(parent)
{
}

QString Kit::abbreviatedCount(qint64 count) const
{
    return TextFormats::abbreviatedCount(count);
}

QString Kit::stripFeaturing(const QString &title) const
{
    return TextFormats::stripFeaturing(title);
}

QString Kit::formatTrackTime(double seconds) const
{
    return TextFormats::formatTrackTime(seconds);
}

QString Kit::avatarInitial(const QString &name) const
{
    return TextFormats::avatarInitial(name);
}

bool Kit::isArtistLink(const QString &artistId, const QString &source, bool spotifyConnected) const
{
    if (artistId.isEmpty())
        return false;
    return source != QLatin1String("spotify") || spotifyConnected;
}

QVariant Kit::transitionOriginOf(QQuickItem *item) const
{
    // The primary background of the item's own views.
    const KitContext *kit = KitContext::of(item);
    return transitionOriginOf(item, kit ? kit->environment().primaryBackground() : nullptr);
}

QQuickItem *Kit::overlayLayerOf(QQuickItem *item) const
{
    return item && item->window() ? OverlayLayer::of(item) : nullptr;
}

QQuickItem *Kit::nextFocusWithin(QQuickItem *scope, QQuickItem *from, bool forward) const
{
    return FocusTrap::nextWithin(scope, from, forward);
}

QQuickItem *Kit::focusHolderOf(QQuickItem *item) const
{
    return item ? KeyboardFocus::holder(item->window()) : nullptr;
}

bool Kit::holdsFocus(QQuickItem *scope) const
{
    return KeyboardFocus::isWithin(scope);
}

TooltipPlacement Kit::tooltipPlacement(const QRectF &child, const QSizeF &bubble, const QSizeF &bounds) const
{
    return TooltipPlacement::place(child, bubble, bounds);
}

QVariant Kit::transitionOriginOf(QQuickItem *item, QQuickItem *primaryBackground)
{
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (!item || !(item->width() > 0) || !(item->height() > 0))
        return {};
    const QPointF centre(item->width() / 2, item->height() / 2);
    // A background that is hidden or in another window shares no usable coordinates with the item,
    // so the scene's are used instead.
    const bool backgroundShown = primaryBackground && primaryBackground->window()
        && primaryBackground->window() == item->window() && primaryBackground->isVisible();
    // An unscaled 100 by 40 item placed at (30, 200) in the background gives (80, 220).
    if (backgroundShown)
        return item->mapToItem(primaryBackground, centre);
    return item->mapToScene(centre);
}

QColor Kit::placeholderColorFor(const QString &text) const
{
    static const std::array<QRgb, 6> colours{0xFFE2AB56, 0xFFC77D91, 0xFF7CA5BF, 0xFFD28C5C, 0xFF72A08B, 0xFF8E7FC6};
    // Unsigned all the way: no sign to strip, so no overflow on the most negative hash.
    const size_t hash = qHash(text);
    // The remainder is always a valid index: a hash of 20 picks colour 2 of the six, and many
    // texts share a colour.
    return QColor::fromRgba(colours[hash % colours.size()]);
}

int Kit::artSeed(const QString &text) const
{
    // Keeping only the low 31 bits makes the value fit a non-negative int: 0x80000005 gives 5.
    return int(qHash(text) & 0x7FFF'FFFFu);
}

QUrl Kit::safeImageSource(const QUrl &source) const
{
    const QString scheme = source.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !source.host().isEmpty())
        return source;
    if (scheme == QLatin1String("image") && source.host() == QLatin1String(ImageProviderId))
        return source;
    // Other schemes end here, file and data among them, and so do image addresses of another
    // provider.
    return {};
}
