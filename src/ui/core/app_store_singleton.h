#pragma once

#include "app/store/app_store.h"

#include <QPointer>
#include <QQmlEngine>

// The store as the `AppStore` singleton of Tallowen.Core: the one instance the app built, shared
// by every engine and never owned by one.
struct AppStoreSingleton
{
    Q_GADGET
    QML_FOREIGN(AppStore)
    QML_NAMED_ELEMENT(AppStore)
    QML_SINGLETON

public:
    // Set once, before the first view that imports Tallowen.Core is built.
    static void setInstance(AppStore *store);
    static AppStore *instance();
    static AppStore *create(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    static inline QPointer<AppStore> s_instance;
};
