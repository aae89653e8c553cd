#pragma once

#include "core/records/track.h"

#include <QQmlEngine>

// A song as QML holds it: `property track song`, with the record's fields as properties. Tracks
// come from C++ (the lists, the Player); QML passes them back unchanged.
struct TrackForeign
{
    Q_GADGET
    QML_FOREIGN(Track)
    QML_VALUE_TYPE(track)
};
