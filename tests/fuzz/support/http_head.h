#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The first whole request in a connection's buffer, for the small servers of the fuzz kit.
struct HttpHead {
    QList<QByteArray> lines; // the request line first, then the header lines
    QByteArray body;
    qsizetype size = 0; // head, blank line and body: what to take off the buffer

    // None while the head or the body its Content-Length names has not all arrived.
    static std::optional<HttpHead> first(const QByteArray &buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        HttpHead head;
        head.lines = buffer.left(end).split('\n');
        qsizetype length = 0;
        for (const QByteArray &line : std::as_const(head.lines)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return std::nullopt;
        head.body = buffer.mid(end + 4, length);
        head.size = end + 4 + length;
        return head;
    }
};
