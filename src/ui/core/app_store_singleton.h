#pragma once

#include "app/store/app_store.h"

#include <QQmlEngine>

// The store as the `AppStore` singleton of Tallowen.Core: the store of the engine's AppContext,
// which the app owns and no engine ever does.
struct AppStoreSingleton
{
    Q_GADGET
    QML_FOREIGN(AppStore)
    QML_NAMED_ELEMENT(AppStore)
    QML_SINGLETON

public:
    static AppStore *create(QQmlEngine *engine, QJSEngine *scriptEngine);
};
