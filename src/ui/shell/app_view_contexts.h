#pragma once

#include "ui/core/app_context.h"
#include "ui/kit/env/kit_context.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class AppRuntime;
class QQmlEngine;

// What the views of the app's QML engine reach: the kit's context, with the user's activity from
// the runtime's watcher and the background's program loading from the start, and the app's
// context, with the window commands over the runtime's bridge and the store once it is built.
class AppViewContexts : public QObject
{
    Q_OBJECT
public:
    AppViewContexts(QQmlEngine &engine, AppRuntime &runtime);

    KitContext &kit() { return m_kit; }
    AppContext &app() { return m_app; }

    // Gives every engine the runtime makes its contexts; before the runtime starts.
    static void installOn(AppRuntime &runtime);

private:
    QCoro::Task<void> loadProgram();

    QPointer<AppRuntime> m_runtime;
    KitContext m_kit;
    AppContext m_app;
};
