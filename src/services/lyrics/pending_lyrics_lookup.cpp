#include "services/lyrics/pending_lyrics_lookup.h"

void PendingLyricsLookup::finish(std::optional<Lyrics> result)
{
    if (m_done)
        return;
    m_done = true;
    m_result = std::move(result);
    // A resumed caller may run on into anything, even a new lookup: keep nothing borrowed.
    const auto keepAlive = shared_from_this();
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
    for (const std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}
