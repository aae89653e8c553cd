#pragma once

#include <QByteArray>
#include <QList>

// One connection to a server on 127.0.0.1 of this process: `chunks` are written one after the
// other (the server reads between them), then everything the server sends until it closes the
// connection, or until nothing more happens on either side, is returned.
QByteArray rawExchange(quint16 port, const QList<QByteArray> &chunks);

// The input split into up to four chunks, as its first byte says (the rest is the request).
QList<QByteArray> requestChunks(const QByteArray &input);
