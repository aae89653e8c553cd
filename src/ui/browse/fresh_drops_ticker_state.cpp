/*
 * Keeps the strip's items and current index, and turns a drop into a release page or a playing
 * queue. Once a store with a loader is set and the strip is shown, setShown() starts the load, and
 * the loader answers through the FreshDropsView methods such as showItems(). startRotation() runs
 * a repeating timer whose tick() moves the index unless something holds the strip still. Playing
 * is a coroutine, and m_busyIndex lets only one run at a time.
 */
#include "ui/browse/fresh_drops_ticker_state.h"

#include "app/store/app_store.h"
#include "player/player_interface.h"
#include "services/charts/apple_album_tracks.h"
#include "services/charts/fresh_drops_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/popups/popups.h"

#include <QDate>
#include <QDateTime>

FreshDropsTickerState::FreshDropsTickerState(QObject *parent)
    : FreshDropsView(parent)
{
}

FreshDropsTickerState::~FreshDropsTickerState() = default;

Clock &FreshDropsTickerState::clock() const
{
    return KitContext::clockOf(this);
}

void FreshDropsTickerState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
    // The load starts once, when the strip has its store and shows.
    setShown(m_shown);
}

void FreshDropsTickerState::setShown(bool shown)
{
    const bool changed = m_shown != shown;
    m_shown = shown;
    if (changed)
        Q_EMIT shownChanged();
    // Both setters come through here, so store and visibility may arrive in either order. The flag
    // is set before the call, which keeps a re-entry from loading twice, and it is not reset, so
    // hiding and showing again loads nothing.
    if (m_shown && m_store && m_store->freshDrops() && !m_loadStarted) {
        m_loadStarted = true;
        m_store->freshDrops()->loadFreshDrops(QPointer<FreshDropsView>(this));
    }
}

void FreshDropsTickerState::showItems(const QList<FreshDrop> &items)
{
    // The old index may lie beyond the new list, so it goes back to 0. Both fields are set before
    // any signal, so handlers see an index that fits the items.
    const bool indexChangedToo = m_index != 0;
    m_items = items;
    m_index = 0;
    Q_EMIT itemsChanged();
    if (indexChangedToo)
        Q_EMIT indexChanged();
}

bool FreshDropsTickerState::isRotating() const
{
    return m_rotation && m_rotation->isActive();
}

void FreshDropsTickerState::startRotation()
{
    if (isRotating())
        return;
    // Created at the first start and not in the constructor, because the clock is looked up
    // through the KitContext of this object.
    if (!m_rotation)
        m_rotation = std::make_unique<ClockRepeatingTimer>(clock());
    m_rotation->start(RotationMs, [this] { tick(); });
    Q_EMIT rotatingChanged();
}

void FreshDropsTickerState::tick()
{
    // The timer keeps running while the strip is held, and its steps are just skipped. After the
    // pointer leaves, the next move therefore comes with the next step, anywhere up to 7 s later.
    // The empty check also protects the modulo below from a zero divisor.
    if (m_hovered || !m_shown || !m_turning || m_items.isEmpty())
        return;
    // Without a kit context neither condition applies and the strip moves on.
    if (const KitContext *kit = KitContext::of(this)) {
        if (kit->environment().reduceMotion() || !kit->environment().userActive())
            return;
    }
    // Wraps at the end: with 5 items, index 4 is followed by 0.
    m_index = (m_index + 1) % int(m_items.size());
    Q_EMIT indexChanged();
}

void FreshDropsTickerState::setTurning(bool turning)
{
    if (m_turning == turning)
        return;
    m_turning = turning;
    Q_EMIT turningChanged();
}

void FreshDropsTickerState::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

QVariantList FreshDropsTickerState::itemList() const
{
    QVariantList list;
    for (const FreshDrop &drop : m_items)
        list << QVariant::fromValue(drop);
    return list;
}

void FreshDropsTickerState::select(int index)
{
    if (index < 0 || index >= m_items.size() || index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
}

bool FreshDropsTickerState::openable(int index) const
{
    if (index < 0 || index >= m_items.size())
        return false;
    const FreshDrop &drop = m_items.at(index);
    return !drop.isQuote && !drop.appleAlbumKey().isEmpty();
}

QString FreshDropsTickerState::dropAgeLabel(const QString &date, qint64 nowMs)
{
    // If the full text does not parse, its first ten characters are tried as a plain date, counted
    // from local midnight. When that fails too the label is empty, and eyebrowText() then leaves
    // out the separator and the age.
    QDateTime at = QDateTime::fromString(date, Qt::ISODate);
    if (!at.isValid()) {
        const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
        if (!day.isValid())
            return QString();
        at = day.startOfDay();
    }
    // Counts full 24-hour spans, not calendar days as FollowingFeedState::feedAgeLabel() does: 23
    // hours give "today", 47 hours give "yesterday". A date ahead of now also gives "today".
    const qint64 days = (nowMs - at.toMSecsSinceEpoch()) / 86'400'000;
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("yesterday");
    return QStringLiteral("%1 days ago").arg(days);
}

QString FreshDropsTickerState::eyebrowText(const FreshDrop &drop, qint64 nowMs)
{
    if (drop.isQuote)
        return QStringLiteral("WORDS ON MUSIC");
    QString text = QStringLiteral("NEW ") + drop.kind.toUpper();
    const QString age = dropAgeLabel(drop.date, nowMs);
    if (!age.isEmpty())
        text += QStringLiteral("  \u00B7  ") + age.toUpper();
    return text;
}

QString FreshDropsTickerState::eyebrow(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QString();
    return eyebrowText(m_items.at(index), clock().nowMs());
}

Collection FreshDropsTickerState::dropAsCollection(const FreshDrop &drop)
{
    Collection release;
    release.id = drop.appleAlbumKey();
    release.name = drop.title;
    release.artist = drop.artist;
    release.artwork = drop.art;
    // replace() edits in place, hence the copy. An address without the size part stays as it is,
    // so both artworks are then the same.
    release.artworkLarge = QString(drop.art).replace(QStringLiteral("600x600bb"), QStringLiteral("1000x1000bb"));
    release.trackCount = 0;
    release.isAlbum = true;
    release.source = QStringLiteral("apple");
    release.year = drop.date.section(QLatin1Char('-'), 0, 0);
    release.artistId.clear();
    release.albumType.clear();
    release.date.clear();
    return release;
}

void FreshDropsTickerState::open(int index, const QVariant &origin)
{
    if (!m_store || !openable(index))
        return;
    m_store->openRelease(dropAsCollection(m_items.at(index)), origin);
}

void FreshDropsTickerState::play(int index, QQuickItem *context)
{
    if (m_busyIndex >= 0 || !m_store || !openable(index))
        return;
    playDropAlbum(m_items.at(index), index, QPointer<QQuickItem>(context));
}

// The drop is taken by value because showItems() can replace m_items while the coroutine is
// suspended. This object, the store and the context item can also go away in that time, so they
// are held in QPointers and checked after each wait, before use.
QCoro::Task<void> FreshDropsTickerState::playDropAlbum(FreshDrop drop, int index, QPointer<QQuickItem> context)
{
    const QPointer<FreshDropsTickerState> self(this);
    const QPointer<AppStore> store = m_store;
    m_busyIndex = index;
    Q_EMIT busyIndexChanged();
    bool played = false;
    // The busy mark clears on every path, a failure included.
    try {
        if (store && store->audiusClient()) {
            auto fetching = fetchAppleAlbumTracks(*store->audiusClient(), drop.appleAlbumKey(),
                                                  QStringLiteral("New ") + drop.kind.toLower());
            const QList<Track> songs = co_await std::move(fetching);
            // An empty song list starts nothing and leaves played false, so it ends in the same
            // notice as a failed fetch.
            if (store && store->player() && !songs.isEmpty()) {
                auto starting = store->player()->play(songs.first(), songs, 0);
                co_await std::move(starting);
                played = true;
            }
        }
    } catch (...) {
        played = false;
    }
    // Depends on the context item alone, so the notice still appears if this object is gone by
    // now.
    if (!played && context)
        Popups::showToast(context, QStringLiteral("Couldn\u2019t load \u201C") + drop.title + QStringLiteral("\u201D. Try again."),
                          std::function<void()>());
    // Members may be touched only if the object outlived the waits.
    if (self) {
        m_busyIndex = -1;
        Q_EMIT busyIndexChanged();
    }
}
