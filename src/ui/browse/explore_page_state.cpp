/*
 * Songs flow from the recommendation engine through tabPage() into a tab's pager, from there
 * through refreshVisible() into its filtered list, and for the selected tab on to the section
 * plans in refreshShown(). Feeds are made on first use and kept, so changing tabs only changes
 * which one the getters read. Status, footer and the other flags are not stored but worked out
 * from the selected feed and the engine, which is why changes there end in stateChanged(). Mix
 * changes arrive separately through onEngineChanged(), which resets the first tab now or leaves
 * that to setScrollOffset().
 */
#include "ui/browse/explore_page_state.h"

#include "app/store/app_store.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "ui/browse/feed_section_planner.h"

#include <QTimer>

#include <cstdio>
#include <utility>

const QList<ExplorePageState::Tab> &ExplorePageState::tabs()
{
    // A tab is known by its index here: it keys m_feeds, and 0 is treated as "For you" throughout.
    // Label and genre may differ, as "Chill" asks for "Lo-Fi".
    static const QList<Tab> table{
        {QStringLiteral("For you"), QString()},
        {QStringLiteral("Electronic"), QStringLiteral("Electronic")},
        {QStringLiteral("Hip-hop"), QStringLiteral("Hip-Hop/Rap")},
        {QStringLiteral("Pop"), QStringLiteral("Pop")},
        {QStringLiteral("Rock"), QStringLiteral("Rock")},
        {QStringLiteral("Chill"), QStringLiteral("Lo-Fi")},
    };
    return table;
}

ExplorePageState::ExplorePageState(QObject *parent)
    : QObject(parent)
    , m_sections(std::make_unique<FeedSectionList>())
{
}

ExplorePageState::~ExplorePageState()
{
    // Loads still in flight find their pager retired and change nothing.
    for (auto &[tab, feed] : m_feeds)
        feed.pager->retire();
}

void ExplorePageState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    // The old store and engine are disconnected while the pointers still name them; later their
    // signals would go on reaching this page.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_store = store;
    m_engine = store ? store->recommendationEngine() : nullptr;
    if (m_engine) {
        // The mix already built counts as seen, so the next change signal does not take it for a
        // new one.
        m_lastMixTime = m_engine->builtAtMs();
        connect(m_engine, &RecommendationEngineInterface::changed, this, &ExplorePageState::onEngineChanged);
    }
    if (m_store)
        connect(m_store, &AppStore::hiddenSongsChanged, this, [this] {
            // Every feed is filtered again, not just the shown one, so the other tabs are right
            // when they are selected.
            for (auto &[tab, feed] : m_feeds)
                refreshVisible(tab);
        });
    Q_EMIT storeChanged();
    pagerFor(m_selected);
    refreshShown();
}

RecommendationEngineInterface *ExplorePageState::engine() const
{
    return m_engine;
}

QStringList ExplorePageState::tabLabels() const
{
    QStringList labels;
    for (const Tab &tab : tabs())
        labels << tab.label;
    return labels;
}

// Null for a tab that has not been opened. The pointer stays good when other tabs are added,
// because std::map does not move its entries.
ExplorePageState::TabFeed *ExplorePageState::feedOf(int tab) const
{
    const auto found = m_feeds.find(tab);
    return found == m_feeds.end() ? nullptr : const_cast<TabFeed *>(&found->second);
}

FeedPager *ExplorePageState::pagerFor(int tab)
{
    if (TabFeed *feed = feedOf(tab))
        return feed->pager.get();
    TabFeed feed;
    feed.pager = std::make_unique<FeedPager>([this, tab](int page) { return tabPage(tab, page); });
    feed.list = std::make_unique<FeedList>();
    // Taken before the feed is moved into the map; moving the unique_ptr leaves the pager itself
    // where it is.
    FeedPager *pager = feed.pager.get();
    m_feeds.emplace(tab, std::move(feed));
    connect(pager, &FeedPager::changed, this, [this, tab] {
        refreshVisible(tab);
        if (tab == m_selected)
            Q_EMIT stateChanged();
    });
    return pager;
}

// "For you" has three sources in order: the finished mix as page 0, the engine's own next page
// when top artists are known, and otherwise the feed without a genre.
QCoro::Task<QList<Track>> ExplorePageState::tabPage(int tab, int page)
{
    RecommendationEngineInterface *recommendations = engine();
    if (!recommendations)
        throw std::runtime_error("No music catalogue to ask.");
    if (tab > 0 && tab < tabs().size()) {
        auto songs = recommendations->genreFeedPage(tabs().at(tab).genre, page);
        co_return co_await std::move(songs);
    }
    if (page == 0 && !recommendations->mix().isEmpty())
        co_return recommendations->mix();
    if (!recommendations->topArtists().isEmpty()) {
        auto songs = recommendations->nextForYouPage();
        co_return co_await std::move(songs);
    }
    auto songs = recommendations->genreFeedPage(QString(), page);
    co_return co_await std::move(songs);
}

// Before the tab has a feed the empty m_noList stands in, so callers need no null check.
FeedList *ExplorePageState::list() const
{
    TabFeed *feed = feedOf(m_selected);
    return feed ? feed->list.get() : const_cast<FeedList *>(&m_noList);
}

void ExplorePageState::refreshVisible(int tab)
{
    TabFeed *feed = feedOf(tab);
    if (!feed)
        return;
    const QList<Track> visible = m_store ? m_store->withoutHiddenSongs(feed->pager->items()) : feed->pager->items();
    const QList<Track> &shown = feed->list->tracks();
    // Songs are compared by id. From [a, b] to [a, b, c] only c is appended, the same ids change
    // nothing, and hiding a gives [b], which replaces the list.
    const bool startsAlike = visible.size() >= shown.size()
        && std::equal(shown.begin(), shown.end(), visible.begin(), [](const Track &a, const Track &b) { return a.id == b.id; });
    // A grown feed only adds songs at the end; anything else replaces the list.
    if (startsAlike && visible.size() > shown.size())
        feed->list->append(visible.mid(shown.size()));
    else if (!startsAlike)
        feed->list->setTracks(visible);
    if (tab == m_selected)
        refreshShown();
    // For the benchmarks, beside the host's frame reports: the first frame after this line draws
    // the page's first songs.
    if (!m_reportedTiles && feed->list->count() > 0 && qEnvironmentVariableIntValue("TALLOWEN_REPORT_EVENTS") == 1) {
        m_reportedTiles = true;
        std::fputs("explore-tiles\n", stdout);
        std::fflush(stdout);
    }
}

void ExplorePageState::refreshShown()
{
    FeedPager *pager = feedOf(m_selected) ? feedOf(m_selected)->pager.get() : nullptr;
    const int count = list()->count();
    const bool fill = pager && pager->exhausted();
    // The second argument names the feed the plans belong to: tab 2 at generation 1 gives "2@1".
    m_sections->setPlans(FeedSectionPlanner::plan(count, fill),
                         QString::number(m_selected) + QLatin1Char('@') + QString::number(pager ? pager->generation() : 0));
}

bool ExplorePageState::loading() const
{
    TabFeed *feed = feedOf(m_selected);
    return feed && feed->pager->loading();
}

bool ExplorePageState::exhausted() const
{
    TabFeed *feed = feedOf(m_selected);
    return feed && feed->pager->exhausted();
}

bool ExplorePageState::failed() const
{
    TabFeed *feed = feedOf(m_selected);
    return feed && feed->pager->failed();
}

bool ExplorePageState::waitingForMix() const
{
    TabFeed *feed = feedOf(m_selected);
    const RecommendationEngineInterface *recommendations = engine();
    // Holds only until the tab has its first songs; a later rebuild of the mix does not make the
    // page wait.
    return m_selected == 0 && recommendations && recommendations->loading() && recommendations->mix().isEmpty()
        && (!feed || feed->pager->items().isEmpty());
}

QString ExplorePageState::status() const
{
    TabFeed *feed = feedOf(m_selected);
    // A failure takes over the page only when nothing was loaded. With songs on show the hero
    // stays, and footer() reports the failure.
    if (feed && feed->pager->failed() && feed->pager->items().isEmpty())
        return QStringLiteral("failure");
    if (list()->count() > 0)
        return QStringLiteral("hero");
    return exhausted() ? QStringLiteral("empty") : QStringLiteral("skeleton");
}

QString ExplorePageState::heroLabel() const
{
    if (m_selected != 0)
        return QStringLiteral("HOT IN ") + tabLabel().toUpper();
    const RecommendationEngineInterface *recommendations = engine();
    return recommendations && !recommendations->mix().isEmpty() ? QStringLiteral("TOP PICK") : QStringLiteral("POPULAR NOW");
}

QString ExplorePageState::footer() const
{
    if (list()->count() == 0)
        return QStringLiteral("none");
    if (failed())
        return QStringLiteral("failure");
    return exhausted() ? QStringLiteral("end") : QStringLiteral("more");
}

bool ExplorePageState::newMixBusy() const
{
    TabFeed *feed = feedOf(m_selected);
    return feed && feed->pager->loading() && feed->pager->items().isEmpty();
}

void ExplorePageState::setListAttached(bool attached)
{
    if (m_listAttached == attached)
        return;
    m_listAttached = attached;
    Q_EMIT listChanged();
}

void ExplorePageState::setScrollOffset(double offset)
{
    // qFuzzyCompare does not work against 0, the offset at the top of the list, so both sides are
    // raised by 1.
    if (qFuzzyCompare(m_scrollOffset + 1, offset + 1))
        return;
    m_scrollOffset = offset;
    Q_EMIT listChanged();
    // A mix held back at 650 still waits at 420 and goes in at 399. The flag is cleared first, so
    // anything reading it during the reset sees it settled.
    if (m_pendingForYouReset && offset < HoldMixBelow) {
        m_pendingForYouReset = false;
        resetForYou();
    }
}

void ExplorePageState::onEngineChanged()
{
    const RecommendationEngineInterface *recommendations = engine();
    // Only a different build time means a new mix; any other engine change just has the state read
    // again below.
    if (recommendations && recommendations->builtAtMs() != m_lastMixTime) {
        m_lastMixTime = recommendations->builtAtMs();
        // A new mix under the reader's eyes would swap the songs they are looking at: it waits
        // until the list is back near the top.
        // A mix the user asked for shows at once.
        const bool asked = std::exchange(m_mixAsked, false);
        if (!asked && m_selected == 0 && m_listAttached && m_scrollOffset >= HoldMixBelow) {
            m_pendingForYouReset = true;
        } else {
            m_pendingForYouReset = false;
            resetForYou();
        }
    }
    Q_EMIT stateChanged();
}

void ExplorePageState::resetForYou()
{
    // The engine's paging goes back before the pager's, so a page asked for after the reset does
    // not continue the old run.
    if (RecommendationEngineInterface *recommendations = engine())
        recommendations->resetForYouPaging();
    if (TabFeed *feed = feedOf(0)) {
        // Section starts count from 0 again after a reset, and old entries would deny the new
        // sections their entrance.
        feed->animated.clear();
        feed->pager->reset();
    }
}

void ExplorePageState::selectTab(int tab)
{
    if (tab < 0 || tab >= tabs().size() || tab == m_selected)
        return;
    m_selected = tab;
    // The feed and its section plans must be in place before the signals, since bindings read them
    // at once.
    pagerFor(tab);
    refreshShown();
    Q_EMIT selectedTabChanged();
    Q_EMIT stateChanged();
}

void ExplorePageState::refreshTab(int tab)
{
    if (tab == 0) {
        if (RecommendationEngineInterface *recommendations = engine()) {
            // Set before the call, so it already holds if the engine signals from within
            // refreshMix(). The feed itself is reset later, in onEngineChanged().
            m_mixAsked = true;
            recommendations->refreshMix(true);
        }
        return;
    }
    // Must come before feedOf(), which gives null for a tab not yet opened.
    FeedPager *pager = pagerFor(tab);
    feedOf(tab)->animated.clear();
    pager->reset();
}

void ExplorePageState::retry()
{
    // Goes straight to the pager, because requestMore() turns away one that has failed.
    pagerFor(m_selected)->loadMore();
}

void ExplorePageState::requestMore()
{
    FeedPager *pager = pagerFor(m_selected);
    // Several calls before the timer fires make one request, as m_moreRequested stays set until
    // then.
    if (pager->loading() || pager->exhausted() || pager->failed() || waitingForMix() || m_moreRequested)
        return;
    // After this frame, and only for the pager that asked: the tab may change meanwhile.
    m_moreRequested = true;
    // With `this` as context the timer is dropped if the page is destroyed, and the QPointer
    // covers a pager that has gone.
    QTimer::singleShot(0, this, [this, pager = QPointer<FeedPager>(pager)] {
        m_moreRequested = false;
        if (pager && feedOf(m_selected) && feedOf(m_selected)->pager.get() == pager)
            pager->loadMore();
    });
}

// Asking uses the entrance up: the first call for 12 gives true and later ones false, until a
// reset clears the set.
bool ExplorePageState::takeEntrance(int start)
{
    TabFeed *feed = feedOf(m_selected);
    if (!feed)
        return false;
    const QString key = QString::number(start);
    if (feed->animated.contains(key))
        return false;
    feed->animated.insert(key);
    return true;
}

QString ExplorePageState::sectionTitle(const FeedSectionPlan &plan) const
{
    return FeedSectionPlanner::title(plan, tabLabel(), false);
}
