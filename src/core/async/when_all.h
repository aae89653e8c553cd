#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The outcome of one task of a group: its value, or what it threw.
template<typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return value.has_value(); }
};

namespace WhenAllDetail {

template<typename T>
struct State {
    std::vector<TaskOutcome<T>> outcomes;
    size_t remaining = 0;
    std::coroutine_handle<> waiter;
};

template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<State<T>> state, size_t index)
{
    try {
        state->outcomes[index].value.emplace(co_await std::move(task));
    } catch (...) {
        state->outcomes[index].error = std::current_exception();
    }
    if (--state->remaining == 0 && state->waiter)
        std::exchange(state->waiter, {}).resume();
}

template<typename T>
struct Awaiter {
    std::shared_ptr<State<T>> state;
    bool await_ready() const noexcept { return state->remaining == 0; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace WhenAllDetail

// Waits until every task has finished, failures included; the outcomes keep the tasks' order.
// QCoro tasks start when they are made, so the group runs side by side.
template<typename T>
QCoro::Task<std::vector<TaskOutcome<T>>> whenAll(std::vector<QCoro::Task<T>> tasks)
{
    auto state = std::make_shared<WhenAllDetail::State<T>>();
    state->outcomes.resize(tasks.size());
    state->remaining = tasks.size();
    for (size_t i = 0; i < tasks.size(); ++i)
        WhenAllDetail::collect(std::move(tasks[i]), state, i);
    if (state->remaining > 0)
        co_await WhenAllDetail::Awaiter<T>{state};
    co_return std::move(state->outcomes);
}
