#pragma once

#include <QByteArray>
#include <QMap>

// One GET on a plain socket to 127.0.0.1, so a test chooses every header (Host included); waits
// until the server closes the connection.
struct RawHttpAnswer {
    int status = 0; // 0: no answer
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

// `host` empty: "127.0.0.1:<port>".
RawHttpAnswer rawHttpGet(quint16 port, const QByteArray &target, const QByteArray &host = QByteArray(), int timeoutMs = 10000);
// The status, headers and body of an answer as it came off the wire; status 0 when it is not one.
RawHttpAnswer parseRawHttpAnswer(const QByteArray &received);
