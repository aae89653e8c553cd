#pragma once

#include "account/security/security_enums.h"

#include <QString>

// One line of the app lock's activity log.
struct ActivityEntry {
    SecurityEvent kind = SecurityEvent::unlocked;
    qint64 timeMs = 0; // when it was logged, milliseconds since the epoch
    QString detail;    // "" when there is none

    bool operator==(const ActivityEntry &) const = default;
};
