#pragma once

#include <QObject>

#include <coroutine>
#include <deque>
#include <utility>

// Lets coroutines take turns: `auto turn = co_await turns.next();` waits until every earlier
// holder has let its turn go (when its Turn is destroyed), first come first served. One thread.
class SerialTurns
{
public:
    class Turn
    {
    public:
        explicit Turn(SerialTurns *owner) : m_owner(owner) {}
        Turn(Turn &&other) noexcept : m_owner(std::exchange(other.m_owner, nullptr)) {}
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            if (m_owner)
                m_owner->release();
        }

    private:
        SerialTurns *m_owner;
    };

    class Awaiter
    {
    public:
        explicit Awaiter(SerialTurns &turns) : m_turns(turns) {}
        bool await_ready() noexcept
        {
            if (m_turns.m_busy)
                return false;
            m_turns.m_busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { m_turns.m_waiting.push_back(handle); }
        Turn await_resume() noexcept { return Turn(&m_turns); }

    private:
        SerialTurns &m_turns;
    };

    Awaiter next() { return Awaiter(*this); }
    bool isBusy() const { return m_busy; }
    int waiting() const { return int(m_waiting.size()); }

private:
    void release();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
    // Resumes the next holder from the event loop, never inside the frame that lets go; a waiter
    // whose owner is gone is never resumed.
    QObject m_context;
};
