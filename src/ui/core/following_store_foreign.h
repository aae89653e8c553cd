#pragma once

#include "app/store/following_store.h"

#include <QQmlEngine>

// The followed artists come from the AppStore (AppStore.following).
struct FollowingStoreForeign
{
    Q_GADGET
    QML_FOREIGN(FollowingStore)
    QML_NAMED_ELEMENT(FollowingStore)
    QML_UNCREATABLE("The followed artists come from the AppStore.")
};
