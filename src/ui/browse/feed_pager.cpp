/*
 * Loads a feed through a coroutine and filters each page by song key before its songs join the
 * list. The page number moves on only once a page has arrived, so a retry after a failure asks for
 * the same page. Each load remembers the generation it started with and leaves quietly if that has
 * changed when it resumes.
 */
#include "ui/browse/feed_pager.h"

#include "core/records/song_keys.h"

#include <QPointer>

#include <exception>

FeedPager::FeedPager(Loader loader, QObject *parent)
    : QObject(parent)
    , m_loader(std::move(loader))
{
}

FeedPager::~FeedPager() = default;

void FeedPager::reset()
{
    ++m_generation;
    m_page = 0;
    m_seenKeys.clear();
    m_items = {};
    m_loading = false;
    m_exhausted = false;
    m_failed = false;
    m_error.clear();
    Q_EMIT changed();
}

QCoro::Task<void> FeedPager::loadMore()
{
    if (m_loading || m_exhausted)
        co_return;
    const QPointer<FeedPager> self(this);
    const int generation = m_generation;
    m_loading = true;
    m_failed = false;
    m_error.clear();
    Q_EMIT changed();

    // Counts within this call only: a failed page leaves the loop below the limit, so the feed
    // stays open and the retry counts from 0 again.
    int empty = 0;
    while (empty < EmptyPagesToEnd) {
        QList<Track> songs;
        QString failure;
        bool threw = false;
        try {
            auto loading = m_loader(m_page);
            songs = co_await std::move(loading);
        } catch (const std::exception &error) {
            threw = true;
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            threw = true;
        }
        // A reset or the pager's end while the page came: nothing more is touched.
        if (!self || generation != m_generation)
            co_return;
        if (threw) {
            // A failed page is never the end of the feed: the feed waits for a retry, whether or
            // not it already shows songs.
            m_failed = true;
            m_error = failure.isEmpty() ? QStringLiteral("The page could not be loaded.") : failure;
            break;
        }
        ++m_page;
        QList<Track> kept;
        for (const Track &song : std::as_const(songs)) {
            const QString key = songKey(song);
            if (m_seenKeys.contains(key))
                continue;
            m_seenKeys.insert(key);
            kept.append(song);
        }
        if (!kept.isEmpty()) {
            m_items = m_items + kept;
            // The cap is checked after the whole page is added, so the list can pass it: 890 songs
            // and 20 new ones make 910, and the feed ends there.
            if (m_items.size() >= ItemCap)
                m_exhausted = true;
            break;
        }
        ++empty;
    }
    if (empty >= EmptyPagesToEnd)
        m_exhausted = true;
    m_loading = false;
    Q_EMIT changed();
}
