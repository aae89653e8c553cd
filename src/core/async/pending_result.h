#pragma once

#include "core/time/clock.h"

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A result that is pending or finished, which any number of coroutines may wait for (a QCoro Task
// may be awaited only once). The first value or failure settles it; later ones are dropped.
template<typename T>
class PendingResult : public std::enable_shared_from_this<PendingResult<T>>
{
public:
    // Settles with whatever `task` gives; the task runs on even when nobody waits any more.
    static std::shared_ptr<PendingResult> start(QCoro::Task<T> task)
    {
        auto pending = std::make_shared<PendingResult>();
        forward(std::move(task), pending);
        return pending;
    }

    static std::shared_ptr<PendingResult> finished(T value)
    {
        auto pending = std::make_shared<PendingResult>();
        pending->settle(std::move(value));
        return pending;
    }

    bool isFinished() const { return m_value.has_value() || m_error; }
    bool hasFailed() const { return bool(m_error); }

    bool settle(T value)
    {
        if (isFinished())
            return false;
        m_value.emplace(std::move(value));
        wake();
        return true;
    }

    bool fail(std::exception_ptr error)
    {
        if (isFinished())
            return false;
        m_error = std::move(error);
        wake();
        return true;
    }

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<PendingResult> pending) : m_pending(std::move(pending)) {}
        bool await_ready() const noexcept { return m_pending->isFinished(); }
        void await_suspend(std::coroutine_handle<> handle) { m_pending->m_waiters.push_back(handle); }
        T await_resume() const
        {
            if (m_pending->m_error)
                std::rethrow_exception(m_pending->m_error);
            return *m_pending->m_value;
        }

    private:
        std::shared_ptr<PendingResult> m_pending;
    };

    // `co_await pending->wait()`: the value, or the failure rethrown.
    Awaiter wait() { return Awaiter(this->shared_from_this()); }

private:
    static QCoro::Task<void> forward(QCoro::Task<T> task, std::shared_ptr<PendingResult> pending)
    {
        try {
            pending->settle(co_await task);
        } catch (...) {
            pending->fail(std::current_exception());
        }
    }

    void wake()
    {
        // A resumed waiter may drop the last other reference to this result.
        const auto keep = this->shared_from_this();
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (const std::coroutine_handle<> &waiter : waiters)
            waiter.resume();
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// The task's value, or nothing when `limitMs` passes first on `clock`. The task is not stopped; a
// late value or failure is dropped. A failure within the limit is rethrown.
template<typename T>
QCoro::Task<std::optional<T>> awaitWithin(Clock &clock, qint64 limitMs, QObject *context, QCoro::Task<T> task)
{
    auto race = std::make_shared<PendingResult<std::optional<T>>>();
    const Clock::TimerId timer = clock.singleShot(limitMs, context, [race] { race->settle(std::nullopt); });
    auto forwarding = [](QCoro::Task<T> awaited, std::shared_ptr<PendingResult<std::optional<T>>> result) -> QCoro::Task<void> {
        try {
            result->settle(std::optional<T>(co_await awaited));
        } catch (...) {
            result->fail(std::current_exception());
        }
    };
    forwarding(std::move(task), race);
    try {
        std::optional<T> result = co_await race->wait();
        clock.cancel(timer);
        co_return result;
    } catch (...) {
        clock.cancel(timer);
        throw;
    }
}
