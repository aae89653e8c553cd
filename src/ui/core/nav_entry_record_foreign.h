#pragma once

#include "core/records/nav_entry_record.h"

#include <QQmlEngine>

// The artist or release page on top of the navigation stack: `AppStore.topEntry`.
struct NavEntryRecordForeign
{
    Q_GADGET
    QML_FOREIGN(NavEntryRecord)
    QML_VALUE_TYPE(navEntry)
};
