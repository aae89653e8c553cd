#pragma once

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <utility>
#include <vector>

namespace BatchDetail {

template<typename T>
struct Batch {
    std::vector<T> finished; // in the order the lookups finished
    size_t remaining = 0;
    std::coroutine_handle<> waiter;
};

// The batch lives in runInBatchesOfFour's frame, which waits for every run and so outlives it.
template<typename T>
QCoro::Task<> runOne(std::function<QCoro::Task<T>()> job, Batch<T> *batch)
{
    try {
        auto task = job();
        T value = co_await std::move(task);
        batch->finished.push_back(std::move(value));
    } catch (...) {
        // A failed lookup contributes nothing.
    }
    if (--batch->remaining == 0 && batch->waiter)
        std::exchange(batch->waiter, {}).resume();
}

template<typename T>
struct Awaiter {
    Batch<T> *batch;
    bool await_ready() const noexcept { return batch->remaining == 0; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { batch->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace BatchDetail

// Runs the jobs four at a time: starts up to four, waits for all of them, then the next four. The
// values of the jobs that succeeded come back batch by batch, within a batch in the order the jobs
// finished; failures are left out. Keeps the remote services from being flooded.
template<typename T>
QCoro::Task<std::vector<T>> runInBatchesOfFour(std::vector<std::function<QCoro::Task<T>()>> jobs)
{
    constexpr size_t BatchSize = 4;
    std::vector<T> results;
    for (size_t start = 0; start < jobs.size(); start += BatchSize) {
        const size_t end = std::min(jobs.size(), start + BatchSize);
        BatchDetail::Batch<T> batch;
        batch.remaining = end - start;
        for (size_t i = start; i < end; ++i)
            BatchDetail::runOne<T>(jobs[i], &batch);
        if (batch.remaining > 0)
            co_await BatchDetail::Awaiter<T>{&batch};
        for (T &value : batch.finished)
            results.push_back(std::move(value));
    }
    co_return results;
}
