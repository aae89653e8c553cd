#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <utility>

// A whole answer: status, headers (names lower-case) and the complete body.
struct HttpResponse {
    int status = 0;
    QByteArray body;
    QUrl url; // after redirects
    QList<std::pair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const
    {
        const QByteArray wanted = name.toLower();
        for (const auto &[key, value] : headers) {
            if (key == wanted)
                return value;
        }
        return {};
    }
};
