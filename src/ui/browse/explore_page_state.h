#pragma once

#include "app/store/app_store.h"
#include "services/recommendations/recommendation_engine_interface.h"
#include "ui/browse/feed_list.h"
#include "ui/browse/feed_pager.h"
#include "ui/browse/feed_section_list.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>

// The Explore page's state: the six tabs ("For you" and five genres), one endless feed per tab
// (its pager, its visible list without the songs marked "Not interested", and its planned
// sections), which sections have played their entrance, and the made-for-you mix as the page last
// saw it. A new mix replaces the "For you" feed at once, unless the user reads that tab 400 px or
// more down: then it waits until the list is back near its top.
class ExplorePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    // "" on "For you", else the genre tab's label.
    Q_PROPERTY(QString tabLabel READ tabLabel NOTIFY selectedTabChanged)
    // The selected tab's visible list: the queue of every tap on the page.
    Q_PROPERTY(FeedList *list READ list NOTIFY selectedTabChanged)
    Q_PROPERTY(FeedSectionList *sections READ sections CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool exhausted READ exhausted NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool waitingForMix READ waitingForMix NOTIFY stateChanged)
    // What stands between the header and the sections: "failure", "hero", "skeleton" or "empty".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString heroLabel READ heroLabel NOTIFY stateChanged)
    // The footer under the sections: "none", "more", "end" or "failure".
    Q_PROPERTY(QString footer READ footer NOTIFY stateChanged)
    // A genre tab's "New mix" button is busy while its first page loads.
    Q_PROPERTY(bool newMixBusy READ newMixBusy NOTIFY stateChanged)
    // The page's list: attached once shown, and how far it is scrolled down (px).
    Q_PROPERTY(bool listAttached READ listAttached WRITE setListAttached NOTIFY listChanged)
    Q_PROPERTY(double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY listChanged)
    Q_PROPERTY(bool forYouResetPending READ forYouResetPending NOTIFY stateChanged)

public:
    struct Tab {
        QString label;
        QString genre; // the catalogue's genre; "" for no genre
    };
    static const QList<Tab> &tabs();
    // A new mix waits while the "For you" list is scrolled at least this far down.
    static constexpr double HoldMixBelow = 400;

    explicit ExplorePageState(QObject *parent = nullptr);
    ~ExplorePageState() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    QStringList tabLabels() const;
    int selectedTab() const { return m_selected; }
    QString tabLabel() const { return m_selected == 0 ? QString() : tabs().at(m_selected).label; }
    FeedList *list() const;
    FeedSectionList *sections() const { return m_sections.get(); }
    bool loading() const;
    bool exhausted() const;
    bool failed() const;
    bool waitingForMix() const;
    QString status() const;
    QString heroLabel() const;
    QString footer() const;
    bool newMixBusy() const;
    bool listAttached() const { return m_listAttached; }
    void setListAttached(bool attached);
    double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double offset);
    bool forYouResetPending() const { return m_pendingForYouReset; }

    // The tab's pager, made on first use.
    FeedPager *pagerFor(int tab);
    // Page `page` of the tab's feed.
    QCoro::Task<QList<Track>> tabPage(int tab, int page);

    // A chip's choice: the tab shows as it was left (songs, paging and all).
    Q_INVOKABLE void selectTab(int tab);
    // Every "New mix" button: a new mix on "For you", the genre tab's feed from its start.
    Q_INVOKABLE void refreshTab(int tab);
    Q_INVOKABLE void refreshSelected() { refreshTab(m_selected); }
    // "Try again" after a failed page.
    Q_INVOKABLE void retry();
    // The list reached its end: the next page loads after this frame, unless it may not.
    Q_INVOKABLE void requestMore();
    // Whether the section starting at `start` plays its entrance: once per section and feed.
    Q_INVOKABLE bool takeEntrance(int start);
    Q_INVOKABLE QString sectionTitle(const FeedSectionPlan &plan) const;
    // Back to the top of the "For you" feed (its paging, entrances and songs).
    void resetForYou();

Q_SIGNALS:
    void storeChanged();
    void selectedTabChanged();
    void stateChanged();
    void listChanged();

private:
    struct TabFeed {
        std::unique_ptr<FeedPager> pager;
        std::unique_ptr<FeedList> list;
        QSet<QString> animated;
    };

    RecommendationEngineInterface *engine() const;
    TabFeed *feedOf(int tab) const;
    void onEngineChanged();
    void refreshVisible(int tab);
    void refreshShown();

    QPointer<AppStore> m_store;
    QPointer<RecommendationEngineInterface> m_engine;
    std::unique_ptr<FeedSectionList> m_sections;
    std::map<int, TabFeed> m_feeds;
    FeedList m_noList;
    int m_selected = 0;
    std::optional<qint64> m_lastMixTime;
    bool m_pendingForYouReset = false;
    bool m_listAttached = false;
    bool m_moreRequested = false;
    // "New mix" on "For you": the next mix replaces the feed wherever the list is.
    bool m_mixAsked = false;
    bool m_reportedTiles = false;
    double m_scrollOffset = 0;
};
