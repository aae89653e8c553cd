#pragma once

#include "app/store/app_store.h"
#include "core/records/track.h"
#include "ui/browse/catalogue_search.h"
#include "ui/browse/feed_list.h"
#include "ui/browse/feed_section_list.h"
#include "ui/browse/feed_section_plan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>


// What Explore shows in place of its feed while the store holds a search query: the running
// search, its failure, its empty answer, or its songs (the first as the top result, the rest in
// planned sections). A new query starts a new search; the same query again does not. A search
// that a newer one (or "Try again") replaced is never shown: its answer is dropped. A service that
// failed while the other found songs says so in a notice of its own above them.
class SearchResultsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The query the results belong to; "" while Explore shows its feed.
    Q_PROPERTY(QString query READ query NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active NOTIFY stateChanged)
    // "none" (no query), "searching", "failure", "empty" or "found".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage CONSTANT)
    // [{ service, message }]: a service that failed while the other's songs show.
    Q_PROPERTY(QVariantList notices READ notices NOTIFY stateChanged)
    // Every song found: the queue of every tap on the results.
    Q_PROPERTY(FeedList *list READ list CONSTANT)
    // The sections after the top result.
    Q_PROPERTY(FeedSectionList *sections READ sections CONSTANT)

public:
    // One search for a query; a failure is thrown.
    using Search = std::function<QCoro::Task<CatalogueSearch::Result>(QString query)>;

    static QString failureText();
    // "Nothing found for “query”."
    static QString nothingFoundText(const QString &query);
    // The sections after the top result: tiles first, then the planner's cycle, the rest in tiles.
    static QList<FeedSectionPlan> planSections(int count);

    explicit SearchResultsState(QObject *parent = nullptr);
    ~SearchResultsState() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    // Replaces the catalogue search (tests); the store's catalogue search otherwise.
    void setSearch(Search search) { m_search = std::move(search); }

    QString query() const { return m_query; }
    bool active() const { return !m_query.isEmpty(); }
    QString status() const;
    QString emptyMessage() const { return nothingFoundText(m_query); }
    QString failureMessage() const { return failureText(); }
    QVariantList notices() const;
    FeedList *list() const { return m_list; }
    FeedSectionList *sections() const { return m_sections; }

    // "Try again": the same query once more.
    Q_INVOKABLE void retry();
    // Whether the section starting at `start` plays its entrance: once per start index for as long
    // as the page lives, whatever the search.
    Q_INVOKABLE bool takeEntrance(int start);
    Q_INVOKABLE QString sectionTitle(const FeedSectionPlan &plan) const;

Q_SIGNALS:
    void storeChanged();
    void stateChanged();

private:
    enum class Phase { None, Searching, Failed, Found };

    void followQuery();
    void start();
    QCoro::Task<void> runSearch(QString query, quint64 generation);

    QPointer<AppStore> m_store;
    Search m_search;
    FeedList *m_list;               // child
    FeedSectionList *m_sections;    // child
    QString m_query;
    Phase m_phase = Phase::None;
    quint64 m_generation = 0;
    QList<CatalogueSearch::Failure> m_failures;
    QSet<int> m_animated;
};
