#pragma once

#include <QString>

// One service's fixed sentences for failed requests, shown to the user unchanged.
struct HttpMessages {
    QString network; // no connection, refused, TLS failure, connection cut
    QString timeout;
    QString status;  // the service answered with an error status
    QString badBody; // the answer could not be read (too large, not UTF-8, not JSON)
};
