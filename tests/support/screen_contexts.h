#pragma once

#include "ui/core/app_context.h"
#include "ui/kit/env/kit_context.h"

class AppStore;
class Clock;
class QQmlEngine;

// The contexts a screen test's engine gives its views, as the running app's engine gets them: a
// fresh kit (on the test's clock when one is given) and the app's context with the test's store.
// Made on the engine before anything loads into it; both go with the engine.
class ScreenContexts
{
public:
    explicit ScreenContexts(QQmlEngine &engine, AppStore *store = nullptr, Clock *clock = nullptr);

    KitContext &kit;
    AppContext &app;
};
