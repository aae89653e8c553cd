#pragma once

#include "core/records/track.h"

#include <QString>

// One song that may enter the made-for-you mix, with what it was found through.
struct MixCandidate {
    Track track;
    double weight = 0;
    QString reason;
    // The song is by one of the user's top artists ("More from ...").
    bool isMoreFrom = false;
    // Its place within its source, 0 first.
    int rank = 0;
};
