#include "raw_exchange.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the event loop until nothing is left to do: both ends live in this thread, and on the
// loopback interface a write is in the peer's buffer when it returns, so an idle loop means the
// server has done all it will do with what it has.
void settleLoop(const QTcpSocket &socket)
{
    QEventLoop loop;
    QDeadlineTimer deadline(20000);
    int idleRounds = 0;
    while (idleRounds < 3 && socket.state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "hang: the server never went quiet\n");
            std::abort();
        }
        idleRounds = loop.processEvents(QEventLoop::AllEvents) ? 0 : idleRounds + 1;
    }
}

} // namespace

QByteArray rawExchange(quint16 port, const QList<QByteArray> &chunks)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) {
        std::fprintf(stderr, "could not connect to the server under test\n");
        std::abort();
    }
    // Closed with a reset, never a farewell: the server closes first, and a graceful close on our
    // side would leave its end waiting out TIME_WAIT, thousands a minute, on a shared machine.
    const linger reset{1, 0};
    ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&socket, &received] { received += socket.readAll(); });
    for (const QByteArray &chunk : chunks) {
        socket.write(chunk);
        socket.flush();
        settleLoop(socket);
    }
    settleLoop(socket);
    received += socket.readAll();
    socket.abort();
    // The server's side of the connection goes now, not with the next input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QEventLoop().processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return received;
}

QList<QByteArray> requestChunks(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    const QByteArray request = input.mid(1);
    const int count = quint8(input.front()) % 4 + 1;
    QList<QByteArray> chunks;
    for (int i = 0; i < count; ++i) {
        const qsizetype from = request.size() * i / count;
        const qsizetype to = request.size() * (i + 1) / count;
        if (to > from)
            chunks.append(request.mid(from, to - from));
    }
    return chunks;
}
