#pragma once

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

// Runs a task on the event loop and keeps its outcome, so a test can move a ManualClock or serve
// requests while the task waits, then look at the value or the exception.
template<typename T>
struct TaskProbe {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    // The exception as `E`, or nothing.
    template<typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template<typename T>
std::shared_ptr<TaskProbe<T>> startProbe(QCoro::Task<T> task)
{
    auto probe = std::make_shared<TaskProbe<T>>();
    [](QCoro::Task<T> running, std::shared_ptr<TaskProbe<T>> result) -> QCoro::Task<void> {
        try {
            result->value.emplace(co_await running);
        } catch (...) {
            result->error = std::current_exception();
        }
        result->done = true;
    }(std::move(task), probe);
    return probe;
}
