#pragma once

#include <QCoroTask>

#include <functional>
#include <type_traits>
#include <utility>

namespace SourceLookup {

// One lookup as a task of its own: a missing source gives an empty answer, and a source that
// throws before its task exists fails the task instead of the caller.
template<typename T, typename... Args>
QCoro::Task<T> ask(std::function<QCoro::Task<T>(Args...)> source, std::type_identity_t<Args>... args)
{
    if (!source)
        co_return T();
    auto task = source(std::move(args)...);
    co_return co_await std::move(task);
}

// The same, with every failure turned into an empty answer.
template<typename T, typename... Args>
QCoro::Task<T> askOrEmpty(std::function<QCoro::Task<T>(Args...)> source, std::type_identity_t<Args>... args)
{
    try {
        auto task = ask<T, Args...>(std::move(source), std::move(args)...);
        co_return co_await std::move(task);
    } catch (...) {
        co_return T();
    }
}

} // namespace SourceLookup
