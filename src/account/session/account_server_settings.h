#pragma once

#include <QString>

// What every request to the account server carries: the project's publishable key, a build
// setting (TALLOWEN_ACCOUNT_PUBLISHABLE_KEY in CMake). It is meant to ship in the app; it is
// still not written into the code so that a build for another project passes its own.
struct AccountServerSettings {
    static QString publishableKey();
};
