#pragma once

#include <QCoroTask>
#include <QString>

// Every coroutine the screens start goes through here: it runs on its own, and a failure it lets
// escape is logged on one escaped line instead of ending the app.
class UiTaskGuard
{
public:
    // `what` names the operation in the log ("Refreshing the feed").
    static void start(QCoro::Task<void> &&task, const QString &what);

    // The text with backslashes, line breaks and other invisible characters written as escapes, so
    // a message from outside cannot forge or hide log lines.
    static QString escapedForLog(const QString &text);
};
