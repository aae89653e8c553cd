#pragma once

#include <QString>
#include <QUrl>

// Base addresses of the web services. Each is the real host unless TALLOWEN_<SERVICE>_URL in the
// environment points it elsewhere (tests, scripts/run --fake-services). Only https addresses, or
// http to a loopback address, are accepted; anything else is ignored with a warning.
class Endpoints
{
public:
    // `service` is the upper-case name used in the variable, e.g. "AUDIUS".
    static QUrl base(const QString &service, const QUrl &realBase);

    static QUrl audius();

    // The loopback port a sign-in of `service` comes back to: `realPort` unless
    // TALLOWEN_<SERVICE>_CALLBACK_PORT names another (journeys running side by side give each app
    // its own). A value that is not a port from 1024 to 65535 is ignored with a warning.
    static quint16 callbackPort(const QString &service, quint16 realPort);

    // https anywhere, or http to 127.0.0.0/8, ::1 or localhost.
    static bool isAllowed(const QUrl &url);
    static bool isLoopbackHost(const QString &host);
};
