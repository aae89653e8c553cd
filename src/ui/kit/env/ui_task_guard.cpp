/*
 * Runs a coroutine inside a second one that awaits it and turns an escaping exception into a
 * warning, with the operation's name and the error text both escaped.
 */
#include "ui/kit/env/ui_task_guard.h"

#include <QDebug>

#include <exception>

namespace {

// Both parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle once start() has returned.
QCoro::Task<void> guarded(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qWarning().noquote() << UiTaskGuard::escapedForLog(what) + QStringLiteral(" failed: ")
                + UiTaskGuard::escapedForLog(QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning().noquote() << UiTaskGuard::escapedForLog(what) + QStringLiteral(" failed with an unknown error");
    }
}

} // namespace

void UiTaskGuard::start(QCoro::Task<void> &&task, const QString &what)
{
    // The returned task is dropped on purpose: the coroutine frees itself when it ends.
    guarded(std::move(task), what);
}

QString UiTaskGuard::escapedForLog(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Whole code points are read, so a character outside the 16-bit range is tested and written as
    // one.
    for (char32_t code : text.toUcs4()) {
        switch (code) {
        case U'\\':
            // Doubled, so that a backslash followed by n in the text stays distinct from an
            // escaped line break.
            escaped += QStringLiteral("\\\\");
            break;
        case U'\n':
            escaped += QStringLiteral("\\n");
            break;
        case U'\r':
            escaped += QStringLiteral("\\r");
            break;
        case U'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            if (QChar::isPrint(code) || code == U' ')
                escaped += QString::fromUcs4(&code, 1);
            else
                escaped += QStringLiteral("\\u{%1}").arg(quint32(code), 4, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}
