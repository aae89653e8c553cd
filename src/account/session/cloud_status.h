#pragma once

#include <QString>

// Where the account session stands: no session, a link sent and awaited, or signed in.
enum class CloudStatus {
    signedOut,
    waiting,
    signedIn,
};

// "CloudStatus." and the value's name.
QString cloudStatusText(CloudStatus status);
