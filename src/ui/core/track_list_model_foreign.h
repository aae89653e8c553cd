#pragma once

#include "app/store/track_list_model.h"

#include <QQmlEngine>

// The store's song lists are made in C++ only; QML reads them as models.
struct TrackListModelForeign
{
    Q_GADGET
    QML_FOREIGN(TrackListModel)
    QML_NAMED_ELEMENT(TrackListModel)
    QML_UNCREATABLE("Song lists come from the AppStore.")
};
