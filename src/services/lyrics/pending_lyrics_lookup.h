#pragma once

#include "services/lyrics/lyrics.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

// The one result of a lookup in flight, shared by every caller that asks for the same song
// meanwhile (a QCoro task can be awaited only once). `co_await *lookup` answers at once when it
// has finished; otherwise the caller resumes when finish() is called.
class PendingLyricsLookup : public std::enable_shared_from_this<PendingLyricsLookup>
{
public:
    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<PendingLyricsLookup> lookup) : m_lookup(std::move(lookup)) {}
        bool await_ready() const noexcept { return m_lookup->m_done; }
        void await_suspend(std::coroutine_handle<> handle) { m_lookup->m_waiters.push_back(handle); }
        std::optional<Lyrics> await_resume() const { return m_lookup->m_result; }

    private:
        std::shared_ptr<PendingLyricsLookup> m_lookup;
    };

    bool isDone() const { return m_done; }
    int waiterCount() const { return int(m_waiters.size()); }
    // Keeps the result and resumes every waiting caller, in the order they asked. Later calls are
    // ignored.
    void finish(std::optional<Lyrics> result);

    Awaiter operator co_await() { return Awaiter(shared_from_this()); }

private:
    bool m_done = false;
    std::optional<Lyrics> m_result;
    std::vector<std::coroutine_handle<>> m_waiters;
};
