#include "ui/browse/search_results_state.h"

#include "app/store/app_store.h"
#include "ui/browse/catalogue_search.h"
#include "ui/browse/feed_section_planner.h"
#include "ui/kit/env/ui_task_guard.h"

#include <QChar>
#include <QVariantMap>

SearchResultsState::SearchResultsState(QObject *parent)
    : QObject(parent)
    , m_list(new FeedList(this))
    , m_sections(new FeedSectionList(this))
{
}

SearchResultsState::~SearchResultsState() = default;

QString SearchResultsState::failureText()
{
    return QStringLiteral("Couldn\u2019t reach the music catalogue. Check your connection and try again.");
}

QString SearchResultsState::nothingFoundText(const QString &query)
{
    return QStringLiteral("Nothing found for \u201C") + query + QStringLiteral("\u201D.");
}

QList<FeedSectionPlan> SearchResultsState::planSections(int count)
{
    return FeedSectionPlanner::plan(count, true, 1, {FeedBlockType::tiles});
}

void SearchResultsState::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::queryChanged, this, &SearchResultsState::followQuery);
    Q_EMIT storeChanged();
    followQuery();
}

QString SearchResultsState::status() const
{
    switch (m_phase) {
    case Phase::None:
        break;
    case Phase::Searching:
        return QStringLiteral("searching");
    case Phase::Failed:
        return QStringLiteral("failure");
    case Phase::Found:
        return m_list->count() > 0 ? QStringLiteral("found") : QStringLiteral("empty");
    }
    return QStringLiteral("none");
}

void SearchResultsState::followQuery()
{
    const QString query = m_store ? m_store->query() : QString();
    if (query == m_query)
        return;
    m_query = query;
    start();
}

void SearchResultsState::retry()
{
    if (!m_query.isEmpty())
        start();
}

void SearchResultsState::start()
{
    // Whatever still runs belongs to an older query: its answer finds a newer generation.
    ++m_generation;
    m_list->setTracks({});
    m_failures.clear();
    m_sections->setPlans({}, QStringLiteral("found-") + QString::number(m_generation));
    m_phase = m_query.isEmpty() ? Phase::None : Phase::Searching;
    Q_EMIT stateChanged();
    if (m_phase == Phase::Searching)
        UiTaskGuard::start(runSearch(m_query, m_generation), QStringLiteral("Searching the catalogue"));
}

QCoro::Task<void> SearchResultsState::runSearch(QString query, quint64 generation)
{
    const QPointer<SearchResultsState> self(this);
    CatalogueSearch::Result found;
    bool failed = false;
    try {
        if (m_search) {
            found = co_await m_search(query);
        } else if (m_store) {
            found = co_await CatalogueSearch::run(*m_store, query);
        } else {
            failed = true;
        }
    } catch (...) {
        // The same sentence whatever went wrong.
        failed = true;
    }
    if (!self || generation != m_generation)
        co_return;
    if (failed) {
        m_phase = Phase::Failed;
    } else {
        m_phase = Phase::Found;
        m_failures = found.failures;
        m_list->setTracks(found.tracks);
        m_sections->setPlans(planSections(int(found.tracks.size())), QStringLiteral("found-") + QString::number(generation));
    }
    Q_EMIT stateChanged();
}

QVariantList SearchResultsState::notices() const
{
    QVariantList notices;
    for (const CatalogueSearch::Failure &failure : m_failures)
        notices << QVariantMap{{QStringLiteral("service"), failure.service}, {QStringLiteral("message"), failure.message}};
    return notices;
}

bool SearchResultsState::takeEntrance(int start)
{
    if (m_animated.contains(start))
        return false;
    m_animated.insert(start);
    return true;
}

QString SearchResultsState::sectionTitle(const FeedSectionPlan &plan) const
{
    return FeedSectionPlanner::title(plan, QString(), false);
}
