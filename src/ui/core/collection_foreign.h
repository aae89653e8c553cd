#pragma once

#include "core/records/collection.h"

#include <QQmlEngine>

// An album or playlist as QML holds it: `property collection release`.
struct CollectionForeign
{
    Q_GADGET
    QML_FOREIGN(Collection)
    QML_VALUE_TYPE(collection)
};
