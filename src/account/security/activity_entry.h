#pragma once

#include "account/security/security_enums.h"

#include <QObject>
#include <QString>

// One line of the app lock's activity log.
struct ActivityEntry {
    Q_GADGET
    // The event's stored name: "unlocked", "wrongPassword", ...
    Q_PROPERTY(QString kind READ kindName)
    Q_PROPERTY(qint64 timeMs MEMBER timeMs)
    Q_PROPERTY(QString detail MEMBER detail)

public:
    SecurityEvent kind = SecurityEvent::unlocked;
    qint64 timeMs = 0; // when it was logged, milliseconds since the epoch
    QString detail;    // "" when there is none

    QString kindName() const { return valueName(kind); }

    bool operator==(const ActivityEntry &) const = default;
};
