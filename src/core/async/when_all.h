#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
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

// The state lives in whenAll's frame, which waits for every collect and so outlives them. It is
// handed over as a plain pointer: g++ 12 releases a shared_ptr coroutine parameter once too often
// here. Nothing touches the state after the waiter is resumed, because that may end whenAll.
template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, State<T> *state, size_t index)
{
    try {
        T value = co_await std::move(task);
        state->outcomes[index].value.emplace(std::move(value));
    } catch (...) {
        state->outcomes[index].error = std::current_exception();
    }
    if (--state->remaining == 0 && state->waiter)
        std::exchange(state->waiter, {}).resume();
}

template<typename T>
struct Awaiter {
    State<T> *state;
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
    WhenAllDetail::State<T> state;
    state.outcomes.resize(tasks.size());
    state.remaining = tasks.size();
    for (size_t i = 0; i < tasks.size(); ++i)
        WhenAllDetail::collect(std::move(tasks[i]), &state, i);
    if (state.remaining > 0)
        co_await WhenAllDetail::Awaiter<T>{&state};
    co_return std::move(state.outcomes);
}
