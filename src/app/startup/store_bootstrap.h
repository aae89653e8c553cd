#pragma once

#include "core/time/clock.h"

#include <QCoroTask>

#include <memory>

class AppStore;

// Builds the one AppStore of the process and wires what must be tied together before the first
// view: the sign-ins to the app lock, the updater's timers and the stored Spotify sign-in.
class StoreBootstrap
{
public:
    static inline const QByteArray UserAgent = QByteArrayLiteral("Tallowen/0.2 (Qt Quick)");

    // Throws AppDataError when the app data folder cannot be created.
    static QCoro::Task<std::unique_ptr<AppStore>> bootstrapStore(Clock &clock = Clock::system());
};
