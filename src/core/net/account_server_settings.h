#pragma once

#include <QString>
#include <QUrl>

// Where the account server is and what every request to it carries. The publishable key is a
// build setting (TALLOWEN_ACCOUNT_PUBLISHABLE_KEY in CMake): it is meant to ship in the app, and
// it is still not written into the code so that a build for another project passes its own. The
// base address is the real project's unless TALLOWEN_ACCOUNT_URL points elsewhere (the updater
// reads the same variable for the same server).
struct AccountServerSettings {
    QUrl serverBase;
    QString publishableKey;
    // The loopback port the sign-in link leads back to; 0 picks a free one (tests).
    quint16 callbackPort = 43822;
    qint64 signInWaitMs = 900 * 1000;

    static AccountServerSettings fromEnvironment();
    static QUrl defaultServerBase();
    static QString builtInPublishableKey();
};
