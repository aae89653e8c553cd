#include "app_store_singleton.h"

#include "app_context.h"

#include <cstdio>

AppStore *AppStoreSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    AppStore *store = AppContext::of(*engine).store();
    // A view built before the store is a programming error; QML reports the missing singleton.
    if (!store) {
        std::fprintf(stderr, "Tallowen.Core: AppStore used before the store was built\n");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}
