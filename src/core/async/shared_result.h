#pragma once

#include "core/time/clock.h"

#include <QCoroTask>
#include <QObject>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The outcome of one running task that several steps wait for, each until a deadline of its own.
// A QCoro task can be awaited once; this keeps its value for every waiter, early or late. A failed
// task, or one that has not finished by its cap, gives the fallback (the task itself runs on and
// its late result is dropped).
template<typename T>
class SharedResult
{
    struct State {
        std::optional<T> value;
        std::vector<std::function<void()>> waiters;
        Clock *clock = nullptr;
        Clock::TimerId capTimer = 0;

        void finish(T result)
        {
            if (value)
                return;
            value.emplace(std::move(result));
            if (clock && capTimer)
                clock->cancel(std::exchange(capTimer, 0));
            const auto ready = std::exchange(waiters, {});
            for (const auto &waiter : ready)
                waiter();
        }
    };

public:
    class Awaiter
    {
    public:
        Awaiter(std::shared_ptr<State> state, Clock *clock, qint64 deadlineMs, QObject *context)
            : m_state(std::move(state)), m_clock(clock), m_deadlineMs(deadlineMs), m_context(context) {}
        Awaiter(Awaiter &&) = default;
        ~Awaiter()
        {
            // A waiter dropped while suspended must never be resumed.
            if (m_pending)
                *m_pending = false;
            if (m_clock && m_timer)
                m_clock->cancel(m_timer);
        }

        bool await_ready() const noexcept
        {
            return m_state->value || (m_clock && m_clock->nowMs() >= m_deadlineMs);
        }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_pending = std::make_shared<bool>(true);
            auto resume = [pending = m_pending, handle] {
                if (!*pending)
                    return;
                *pending = false;
                handle.resume();
            };
            m_state->waiters.push_back(resume);
            if (m_clock)
                m_timer = m_clock->singleShot(m_deadlineMs - m_clock->nowMs(), m_context, resume);
        }
        std::optional<T> await_resume()
        {
            if (m_clock && m_timer) {
                m_clock->cancel(std::exchange(m_timer, 0));
            }
            return m_state->value;
        }

    private:
        std::shared_ptr<State> m_state;
        Clock *m_clock;
        qint64 m_deadlineMs;
        QObject *m_context;
        std::shared_ptr<bool> m_pending;
        Clock::TimerId m_timer = 0;
    };

    SharedResult() = default;

    // Starts `task` now. With capMs above 0, the result is `fallback` when the task has not
    // finished by then; the cap's timer belongs to `context`.
    static SharedResult start(QCoro::Task<T> task, T fallback, Clock &clock, qint64 capMs, QObject *context)
    {
        SharedResult result;
        result.m_state = std::make_shared<State>();
        if (capMs > 0) {
            result.m_state->clock = &clock;
            result.m_state->capTimer = clock.singleShot(capMs, context, [state = std::weak_ptr<State>(result.m_state), fallback] {
                if (const auto alive = state.lock())
                    alive->finish(fallback);
            });
        }
        run(std::move(task), result.m_state, std::move(fallback));
        return result;
    }

    // A result that is there at once.
    static SharedResult ready(T value)
    {
        SharedResult result;
        result.m_state = std::make_shared<State>();
        result.m_state->value.emplace(std::move(value));
        return result;
    }

    bool isValid() const { return bool(m_state); }
    bool isReady() const { return m_state && m_state->value; }
    // Only when ready.
    const T &value() const { return *m_state->value; }

    // `co_await result.waitUntil(clock, deadline, this)`: the value, or none once the deadline
    // on `clock` has passed.
    Awaiter waitUntil(Clock &clock, qint64 deadlineMs, QObject *context) const
    {
        return Awaiter(m_state, &clock, deadlineMs, context);
    }
    // Until the value is there (the cap, if any, bounds it).
    Awaiter wait() const { return Awaiter(m_state, nullptr, 0, nullptr); }

private:
    static QCoro::Task<void> run(QCoro::Task<T> task, std::shared_ptr<State> state, T fallback)
    {
        std::optional<T> outcome;
        try {
            outcome.emplace(co_await task);
        } catch (...) {
            // Every failure of a source means "nothing from it"; the fallback says so.
        }
        state->finish(outcome ? std::move(*outcome) : std::move(fallback));
    }

    std::shared_ptr<State> m_state;
};
