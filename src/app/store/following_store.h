#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/records/feed_item.h"
#include "core/records/followed_artist.h"
#include "app/store/ordered_string_set.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <vector>
#include <optional>

class Clock;

// The artists the user follows, of either source, and the feed of their newest releases and songs
// that Explore shows. Written to following.json after every change.
class FollowingStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(int artistCount READ artistCount NOTIFY changed)
public:
    using ReleaseFetcher = std::function<QCoro::Task<QList<FeedItem>>(FollowedArtist)>;

    static constexpr int MaxFeedItems = 30;
    static constexpr int FetchGroupSize = 4;
    static constexpr qint64 StaleAfterMs = 21'600'000; // 6 hours
    static constexpr qint64 FeedWindowDays = 90;
    static inline const QString FileName = QStringLiteral("following.json");

    // Reads following.json once.
    FollowingStore(const AppDataFolder &folder, ReleaseFetcher fetcher, Clock &clock, QObject *parent = nullptr);
    ~FollowingStore() override;

    const QList<FollowedArtist> &artists() const { return m_artists; } // newest followed first
    const QList<FeedItem> &feed() const { return m_feed; } // newest first
    std::optional<QDateTime> feedAt() const { return m_feedAt; }
    bool refreshing() const { return m_refreshing; }
    int artistCount() const { return int(m_artists.size()); }
    const OrderedStringSet &seen() const { return m_seen; }

    Q_INVOKABLE bool isFollowing(const QString &source, const QString &id) const;
    void follow(const FollowedArtist &artist);
    Q_INVOKABLE void unfollow(const QString &source, const QString &id);
    // The library sync's replacement of the whole list.
    void replaceAll(const QList<FollowedArtist> &artists);
    // Rebuilds the feed when forced or older than 6 hours. One rebuild runs at a time: a forced
    // request during a run makes it run once more; every caller waits for the running one.
    QCoro::Task<> refreshFeed(bool force = false);
    // Explore has shown the current feed: the seen marks become its entry ids (no notification).
    Q_INVOKABLE void markFeedSeen();
    void save() const;

    // The QML edge: the artist page's follow button and the Explore page.
    Q_INVOKABLE void followArtist(const QString &id, const QString &name, const QString &picture, const QString &source);
    // refreshFeed without waiting.
    Q_INVOKABLE void startRefresh(bool force = false) { refreshFeed(force); }

    static QList<FeedItem> buildReleaseFeed(const QList<FeedItem> &entries, const QDateTime &now);
    static std::optional<QDateTime> parseReleaseDate(const QString &text);

Q_SIGNALS:
    void changed();

private:
    void load();
    QCoro::Task<> runRefresh();
    QCoro::Task<> fetchFeed();
    QSet<QString> artistKeys() const;

    AppDataFolder m_folder;
    ReleaseFetcher m_fetcher;
    Clock &m_clock;
    QList<FollowedArtist> m_artists;
    QList<FeedItem> m_feed;
    std::optional<QDateTime> m_feedAt;
    bool m_refreshing = false;
    OrderedStringSet m_seen; // entry ids Explore has shown
    bool m_running = false;
    bool m_rerunRequested = false;
    // Callers waiting for the running refresh; resumed, in order, when it has ended.
    std::vector<std::coroutine_handle<>> m_refreshWaiters;

    struct RefreshAwaiter {
        FollowingStore *store;
        bool await_ready() const noexcept { return !store->m_running; }
        void await_suspend(std::coroutine_handle<> handle) { store->m_refreshWaiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
};
