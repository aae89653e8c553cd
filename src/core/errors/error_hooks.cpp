#include "core/errors/error_hooks.h"

#include "core/errors/error_log.h"

#include <QMutex>
#include <QtGlobal>

#include <cstdlib>
#include <execinfo.h>
#include <typeinfo>

namespace {

struct HookState {
    QMutex mutex;
    std::shared_ptr<ErrorLog> log;
    QtMessageHandler previousHandler = nullptr;
    std::terminate_handler previousTerminate = nullptr;
    bool installed = false;
};

HookState &state()
{
    static HookState hooks;
    return hooks;
}

std::shared_ptr<ErrorLog> currentLog()
{
    QMutexLocker lock(&state().mutex);
    return state().log;
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler previous = state().previousHandler;
    if (previous)
        previous(type, context, message);
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QString stack;
    if (context.file)
        stack = QStringLiteral("%1:%2 (%3)").arg(QString::fromUtf8(context.file)).arg(context.line).arg(QString::fromUtf8(context.function ? context.function : ""));
    ErrorHooks::report(message, stack);
}

QString currentBacktrace()
{
    void *frames[48];
    const int count = ::backtrace(frames, 48);
    char **symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromLocal8Bit(symbols[i]) + (i + 1 < count ? QStringLiteral("\n") : QString());
    std::free(symbols);
    return text;
}

[[noreturn]] void onTerminate()
{
    const std::exception_ptr error = std::current_exception();
    ErrorHooks::report(error ? ErrorHooks::describe(error) : QStringLiteral("terminate called without an active exception"),
                       currentBacktrace());
    const std::terminate_handler previous = state().previousTerminate;
    if (previous)
        previous();
    std::abort();
}

} // namespace

void ErrorHooks::install(std::shared_ptr<ErrorLog> log)
{
    HookState &hooks = state();
    {
        QMutexLocker lock(&hooks.mutex);
        hooks.log = std::move(log);
        if (hooks.installed)
            return;
        hooks.installed = true;
    }
    hooks.previousHandler = qInstallMessageHandler(onMessage);
    hooks.previousTerminate = std::set_terminate(onTerminate);
}

void ErrorHooks::uninstall()
{
    HookState &hooks = state();
    {
        QMutexLocker lock(&hooks.mutex);
        if (!hooks.installed)
            return;
        hooks.installed = false;
        hooks.log.reset();
    }
    qInstallMessageHandler(hooks.previousHandler);
    std::set_terminate(hooks.previousTerminate);
    hooks.previousHandler = nullptr;
    hooks.previousTerminate = nullptr;
}

QString ErrorHooks::describe(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("a thrown value that is not an exception");
    }
}

void ErrorHooks::report(std::exception_ptr error) noexcept
{
    // C++ exceptions carry no stack of where they were thrown.
    report(describe(error), QString());
}

void ErrorHooks::report(const QString &error, const QString &stack) noexcept
{
    // Logging may itself print a critical message; that one is not logged again.
    thread_local bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    try {
        if (const auto log = currentLog())
            log->append(error, stack);
    } catch (...) {
    }
    reporting = false;
}
