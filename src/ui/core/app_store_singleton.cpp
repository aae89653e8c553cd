#include "app_store_singleton.h"

#include <cstdio>

void AppStoreSingleton::setInstance(AppStore *store)
{
    s_instance = store;
}

AppStore *AppStoreSingleton::instance()
{
    return s_instance.data();
}

AppStore *AppStoreSingleton::create(QQmlEngine *, QJSEngine *)
{
    // A view built before the store is a programming error; QML reports the missing singleton.
    if (!s_instance) {
        std::fprintf(stderr, "Tallowen.Core: AppStore used before the store was built\n");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(s_instance.data(), QJSEngine::CppOwnership);
    return s_instance.data();
}
