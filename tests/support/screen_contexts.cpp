/*
 * Makes each context on the heap as a child of the engine and attaches it there, so the references
 * kept here hold only while the engine lives.
 */
#include "support/screen_contexts.h"

#include "ui/kit/env/kit_environment.h"

#include <QQmlEngine>

namespace {

KitContext &freshKit(QQmlEngine &engine)
{
    auto *kit = new KitContext(&engine);
    kit->attach(engine);
    return *kit;
}

AppContext &freshApp(QQmlEngine &engine, AppStore *store)
{
    auto *app = new AppContext(&engine);
    // The store is set before the context is attached to the engine.
    app->setStore(store);
    app->attach(engine);
    return *app;
}

} // namespace

ScreenContexts::ScreenContexts(QQmlEngine &engine, AppStore *store, Clock *clock)
    : kit(freshKit(engine))
    , app(freshApp(engine, store))
{
    if (clock)
        kit.environment().setClock(*clock);
}
