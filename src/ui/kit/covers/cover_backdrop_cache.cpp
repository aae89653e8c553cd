/*
 * Makes and keeps the overlay's pictures and accent per cover address. A lookup that misses marks
 * the address as in flight and starts loadCoverBackdrop(), which decodes a small square, renders
 * on a pool thread, stores the result and emits changed(); views then look again and find it. The
 * entry list and the in-flight set are touched only outside the pool work, which gets its own
 * image and returns a finished value.
 */
#include "ui/kit/covers/cover_backdrop_cache.h"

#include "ui/kit/covers/cover_accent_colour.h"
#include "ui/kit/covers/cover_backdrop_renderer.h"
#include "ui/kit/covers/cover_image_loader.h"
#include "ui/kit/covers/cover_image_provider.h"
#include "ui/kit/covers/cover_images.h"
#include "ui/kit/env/kit_context.h"

#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtConcurrent>

#include <QCoroFuture>

namespace {

CoverBackdropImages makeBackdrop(const QImage &small)
{
    CoverBackdropImages images;
    images.accent = coverAccentColour(small);
    images.wide = renderCoverBackdrop(small, CoverBackdropRenderer::wide());
    images.square = renderCoverBackdrop(small, CoverBackdropRenderer::square());
    return images;
}

} // namespace

CoverBackdropCache *CoverBackdropCache::create(QQmlEngine *engine, QJSEngine *)
{
    CoverBackdropCache *cache = &KitContext::of(*engine).backdrops();
    QQmlEngine::setObjectOwnership(cache, QQmlEngine::CppOwnership);
    return cache;
}

CoverBackdropCache::CoverBackdropCache(CoverImageLoader &loader, QObject *parent)
    : QObject(parent)
    , m_loader(loader)
{
}

const CoverBackdropImages *CoverBackdropCache::entry(const QString &address) const
{
    for (const auto &[key, images] : m_entries) {
        // The pointer leads into the list, so use it at once: a load that finishes later may move
        // or remove the entry.
        if (key == address)
            return &images;
    }
    return nullptr;
}

const CoverBackdropImages *CoverBackdropCache::lookup(const QString &address)
{
    if (address.isEmpty())
        return nullptr;
    if (const CoverBackdropImages *found = entry(address))
        return found;
    if (!m_inFlight.contains(address)) {
        // Marked before the call, since the coroutine runs at once up to its first wait and
        // removes the mark itself when done.
        m_inFlight.insert(address);
        loadCoverBackdrop(address);
    }
    return nullptr;
}

QStringList CoverBackdropCache::addresses() const
{
    QStringList keys;
    for (const auto &entry : m_entries)
        keys << entry.first;
    return keys;
}

QVariant CoverBackdropCache::lookupForView(const QString &address)
{
    const CoverBackdropImages *images = lookup(address);
    if (!images)
        return {};
    using Kind = CoverImageProvider::Request::Kind;
    // The views get provider addresses for the two pictures, not the pixels; only the accent is
    // passed by value.
    const auto source = [&address](Kind kind) {
        return CoverImages::providerUrl(CoverImageProvider::idFor({kind, 0, address}));
    };
    return QVariantMap{{QStringLiteral("wide"), source(Kind::WideBackdrop)},
                       {QStringLiteral("square"), source(Kind::SquareBackdrop)},
                       {QStringLiteral("accent"), images->accent}};
}

QCoro::Task<void> CoverBackdropCache::loadCoverBackdrop(QString address)
{
    QPointer<CoverBackdropCache> self(this);
    std::optional<CoverBackdropImages> made;
    try {
        // The loader is used before the first wait; from there to the check of self only locals
        // are used, as the cache may be destroyed meanwhile.
        QCoro::Task<QImage> decoding = m_loader.smallSquare(address);
        const QImage small = co_await std::move(decoding);
        QFuture<CoverBackdropImages> making = QtConcurrent::run(&makeBackdrop, small);
        made = co_await making;
    } catch (const std::exception &) {
        // Silent: the overlay keeps its plain look until a later lookup succeeds.
    }
    if (!self)
        co_return;
    m_inFlight.remove(address);
    // No signal after a failure: a view answering it with another lookup would start the same load
    // over and over.
    if (!made)
        co_return;
    // Keeps one entry per address, with the new one at the young end.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == address) {
            m_entries.removeAt(i);
            break;
        }
    }
    m_entries.append({address, *made});
    // With 16 entries held, the 17th pushes out the one made longest ago, however often it was
    // looked up.
    while (m_entries.size() > MaxEntries)
        m_entries.removeFirst();
    Q_EMIT changed();
}
