#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// Limits and extra headers of one request. Each service picks its own within 6 s to 40 s.
struct HttpRequestOptions {
    qint64 connectTimeoutMs = 15000;  // until the request has gone out on an open connection
    qint64 responseTimeoutMs = 20000; // from the request sent to the response headers
    qint64 bodyTimeoutMs = 20000;     // the longest silence while the body arrives
    qint64 totalTimeoutMs = 0;        // the whole request; 0 for none
    qint64 maxBodyBytes = 4 * 1024 * 1024;
    // Off for requests that carry secrets: they go only where they were sent.
    bool followRedirects = true;
    QList<std::pair<QByteArray, QByteArray>> headers;
};
