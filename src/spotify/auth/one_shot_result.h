#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A result that arrives once, from whoever settles it first (a value or an error), and that any
// number of coroutines may await: each gets the same value, or the same error rethrown. Hold it
// in a shared_ptr; settling resumes the waiters at once, in the order they began to wait.
template<typename T>
class OneShotResult
{
public:
    bool isSettled() const { return m_value.has_value() || m_error; }

    // False, and nothing changes, when the result was already settled.
    bool setValue(T value)
    {
        if (isSettled())
            return false;
        m_value.emplace(std::move(value));
        resumeWaiters();
        return true;
    }

    bool setError(std::exception_ptr error)
    {
        if (isSettled())
            return false;
        m_error = std::move(error);
        resumeWaiters();
        return true;
    }

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<OneShotResult> result) : m_result(std::move(result)) {}
        bool await_ready() const noexcept { return m_result->isSettled(); }
        void await_suspend(std::coroutine_handle<> handle) { m_result->m_waiters.push_back(handle); }
        T await_resume() const
        {
            if (m_result->m_error)
                std::rethrow_exception(m_result->m_error);
            return *m_result->m_value;
        }

    private:
        std::shared_ptr<OneShotResult> m_result;
    };

    // `co_await OneShotResult<T>::wait(result)`: the awaiter keeps the result alive.
    static Awaiter wait(std::shared_ptr<OneShotResult> result) { return Awaiter(std::move(result)); }

private:
    void resumeWaiters()
    {
        // A resumed waiter may wait again or drop its last reference: work on a copy.
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};
