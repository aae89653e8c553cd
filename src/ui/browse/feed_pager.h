#pragma once

#include "core/records/track.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>

// One endless song feed, fetched a page at a time: it drops songs already taken (by song key, from
// any source, also within one page), keeps going past pages that bring nothing new, and decides
// when the feed has run out. A reset or the pager's end makes every load still in flight drop its
// result.
class FeedPager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool exhausted READ exhausted NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    // Page `page` (from 0) of the feed; a failure is thrown.
    using Loader = std::function<QCoro::Task<QList<Track>>(int page)>;

    static constexpr int ItemCap = 900;
    // Pages in a row that bring no new song end the feed.
    static constexpr int EmptyPagesToEnd = 3;

    explicit FeedPager(Loader loader, QObject *parent = nullptr);
    ~FeedPager() override;

    const QList<Track> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool loading() const { return m_loading; }
    bool exhausted() const { return m_exhausted; }
    // The last load failed; the feed waits for a retry (loadMore).
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }
    int page() const { return m_page; }
    int generation() const { return m_generation; }

    // Fetches pages until one brings new songs, the feed ends or a page fails. Returns at once
    // while a load runs or when the feed has ended.
    QCoro::Task<void> loadMore();
    // Back to an empty feed at page 0; a load in flight changes nothing any more.
    void reset();
    // Ends the pager's loads: whatever is still in flight is dropped.
    void retire() { ++m_generation; }

Q_SIGNALS:
    void changed();

private:
    Loader m_loader;
    QList<Track> m_items;
    QSet<QString> m_seenKeys;
    bool m_loading = false;
    bool m_exhausted = false;
    bool m_failed = false;
    QString m_error;
    int m_page = 0;
    int m_generation = 0;
};
