#include "app/store/following_store.h"

#include "core/appdata/json_files.h"
#include "core/async/when_all.h"
#include "core/records/json_fields.h"
#include "core/time/clock.h"
#include "core/time/release_date.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr qint64 DayMs = 86'400'000;

} // namespace

FollowingStore::FollowingStore(const AppDataFolder &folder, ReleaseFetcher fetcher, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_fetcher(std::move(fetcher))
    , m_clock(clock)
{
    load();
}

FollowingStore::~FollowingStore() = default;

void FollowingStore::load()
{
    const boost::json::object json = readJsonFile(m_folder, FileName);
    QSet<QString> keys;
    if (const auto *artists = json.if_contains("artists"); artists && artists->is_array()) {
        for (const auto &entry : artists->get_array()) {
            auto artist = FollowedArtist::fromJson(entry);
            if (artist && !keys.contains(artist->key())) {
                keys.insert(artist->key());
                m_artists.append(std::move(*artist));
            }
        }
    }
    if (const auto *feed = json.if_contains("feed"); feed && feed->is_array()) {
        for (const auto &entry : feed->get_array()) {
            if (auto item = FeedItem::fromJson(entry))
                m_feed.append(std::move(*item));
        }
    }
    if (const auto *at = json.if_contains("feedAt"); at && at->is_number())
        m_feedAt = QDateTime::fromMSecsSinceEpoch(JsonFields::integer(at));
    if (const auto *seen = json.if_contains("seen"); seen && seen->is_array()) {
        for (const auto &entry : seen->get_array())
            m_seen.insert(JsonFields::text(&entry));
    }
}

void FollowingStore::save() const
{
    boost::json::array artists;
    for (const FollowedArtist &artist : m_artists)
        artists.push_back(artist.toJson());
    boost::json::array feed;
    for (const FeedItem &item : m_feed)
        feed.push_back(item.toJson());
    boost::json::array seen;
    for (const QString &id : m_seen.items())
        seen.push_back(JsonFields::string(id));
    boost::json::object json;
    json["artists"] = std::move(artists);
    json["feed"] = std::move(feed);
    if (m_feedAt)
        json["feedAt"] = m_feedAt->toMSecsSinceEpoch();
    else
        json["feedAt"] = nullptr;
    json["seen"] = std::move(seen);
    writeJsonFile(m_folder, FileName, json);
}

QSet<QString> FollowingStore::artistKeys() const
{
    QSet<QString> keys;
    for (const FollowedArtist &artist : m_artists)
        keys.insert(artist.key());
    return keys;
}

bool FollowingStore::isFollowing(const QString &source, const QString &id) const
{
    return std::any_of(m_artists.begin(), m_artists.end(),
                       [&](const FollowedArtist &artist) { return artist.source == source && artist.id == id; });
}

void FollowingStore::follow(const FollowedArtist &artist)
{
    if (isFollowing(artist.source, artist.id))
        return;
    m_artists.prepend(artist);
    save();
    Q_EMIT changed();
    refreshFeed(true);
}

void FollowingStore::followArtist(const QString &id, const QString &name, const QString &picture, const QString &source)
{
    if (id.isEmpty())
        return;
    follow(FollowedArtist{id, name, picture, source.isEmpty() ? QStringLiteral("audius") : source});
}

void FollowingStore::unfollow(const QString &source, const QString &id)
{
    const QString key = source + QLatin1Char(':') + id;
    m_artists.removeIf([&](const FollowedArtist &artist) { return artist.key() == key; });
    m_feed.removeIf([&](const FeedItem &item) { return item.artist.key() == key; });
    save();
    Q_EMIT changed();
}

void FollowingStore::replaceAll(const QList<FollowedArtist> &artists)
{
    const QSet<QString> oldKeys = artistKeys();
    m_artists.clear();
    QSet<QString> newKeys;
    for (const FollowedArtist &artist : artists) {
        if (!newKeys.contains(artist.key())) {
            newKeys.insert(artist.key());
            m_artists.append(artist);
        }
    }
    m_feed.removeIf([&](const FeedItem &item) { return !newKeys.contains(item.artist.key()); });
    save();
    Q_EMIT changed();
    if (!(newKeys - oldKeys).isEmpty())
        refreshFeed(true);
}

QCoro::Task<> FollowingStore::refreshFeed(bool force)
{
    if (m_artists.isEmpty()) {
        m_feed.clear();
        co_return;
    }
    const bool stale = !m_feedAt || m_clock.nowMs() - m_feedAt->toMSecsSinceEpoch() > StaleAfterMs;
    if (!m_running) {
        if (!force && !stale)
            co_return;
        m_running = true;
        runRefresh();
    } else if (force) {
        m_rerunRequested = true;
    }
    co_await RefreshAwaiter{this};
}

QCoro::Task<> FollowingStore::runRefresh()
{
    QPointer<FollowingStore> self(this);
    do {
        m_rerunRequested = false;
        co_await fetchFeed();
        if (!self)
            co_return;
    } while (m_rerunRequested);
    m_running = false;
    for (std::coroutine_handle<> waiter : std::exchange(m_refreshWaiters, {}))
        waiter.resume();
}

QCoro::Task<> FollowingStore::fetchFeed()
{
    QPointer<FollowingStore> self(this);
    m_refreshing = true;
    Q_EMIT changed();

    const QList<FollowedArtist> artists = m_artists;
    QList<FeedItem> collected;
    QSet<QString> failed;
    std::vector<TaskOutcome<QList<FeedItem>>> outcomes;
    for (qsizetype start = 0; start < artists.size(); start += FetchGroupSize) {
        const QList<FollowedArtist> group = artists.mid(start, FetchGroupSize);
        std::vector<QCoro::Task<QList<FeedItem>>> fetches;
        for (const FollowedArtist &artist : group)
            fetches.push_back(m_fetcher(artist));
        auto waiting = whenAll(std::move(fetches));
        outcomes = co_await std::move(waiting);
        if (!self)
            co_return;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (outcomes[i].ok())
                collected.append(*outcomes[i].value);
            else
                failed.insert(group[qsizetype(i)].key());
        }
    }
    m_refreshing = false;

    if (artists.isEmpty() || failed.size() < artists.size()) {
        // A source that failed keeps what it showed before.
        QList<FeedItem> candidates = collected;
        for (const FeedItem &item : std::as_const(m_feed)) {
            if (failed.contains(item.artist.key()))
                candidates.append(item);
        }
        const QSet<QString> followed = artistKeys();
        candidates.removeIf([&](const FeedItem &item) { return !followed.contains(item.artist.key()); });
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
        m_feed = buildReleaseFeed(candidates, now);
        m_feedAt = now;
        save();
    }
    Q_EMIT changed();
}

void FollowingStore::markFeedSeen()
{
    QStringList ids;
    bool allSeen = true;
    for (const FeedItem &item : std::as_const(m_feed)) {
        const QString id = item.entryId();
        ids.append(id);
        allSeen = allSeen && m_seen.contains(id);
    }
    if (allSeen)
        return;
    m_seen = OrderedStringSet(ids);
    save();
}

QList<FeedItem> FollowingStore::buildReleaseFeed(const QList<FeedItem> &entries, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 earliest = nowMs - FeedWindowDays * DayMs;
    const qint64 latest = nowMs + DayMs;
    QList<FeedItem> kept;
    QSet<QString> ids;
    QSet<QString> titles;
    for (const FeedItem &item : entries) {
        const qint64 at = item.date.toMSecsSinceEpoch();
        if (!item.date.isValid() || at <= earliest || at > latest)
            continue;
        const QString id = item.entryId();
        if (ids.contains(id))
            continue;
        ids.insert(id);
        // One artist's single and album of the same name show once.
        const QString name = item.release ? item.release->name : (item.track ? item.track->title : QString());
        const QString titleKey = item.artist.key() + QLatin1Char('|') + name.toLower();
        if (titles.contains(titleKey))
            continue;
        titles.insert(titleKey);
        kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const FeedItem &a, const FeedItem &b) { return a.date > b.date; });
    if (kept.size() > MaxFeedItems)
        kept.resize(MaxFeedItems);
    return kept;
}

std::optional<QDateTime> FollowingStore::parseReleaseDate(const QString &text)
{
    return ::parseReleaseDate(text);
}
