#pragma once

#include <QString>

#include <QCoroTask>

#include <exception>
#include <memory>

class ErrorLog;

// Sends what nobody else handled to errors.log: Qt's critical and fatal messages (after Qt's own
// report on the console), errors that reach the top of an operation, and the last error before
// the process terminates.
class ErrorHooks
{
public:
    static void install(std::shared_ptr<ErrorLog> log);
    // Puts back the handlers that were there before install (tests).
    static void uninstall();

    // The hook at the top of an operation: logs the error and so handles it.
    static void report(std::exception_ptr error) noexcept;
    static void report(const QString &error, const QString &stack) noexcept;

    // Starts a task nobody waits for; whatever escapes it is logged instead of lost.
    template<typename T>
    static void startDetached(QCoro::Task<T> task)
    {
        [](QCoro::Task<T> running) -> QCoro::Task<> {
            try {
                co_await std::move(running);
            } catch (...) {
                report(std::current_exception());
            }
        }(std::move(task));
    }

    // The error's text: the message of a std::exception, or a note for other thrown values.
    static QString describe(std::exception_ptr error);
};
