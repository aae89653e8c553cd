/*
 * Writes one GET by hand to a loopback socket, gathers what comes back until the connection ends
 * or the deadline passes, and gives the bytes to the parser, which divides them at the first blank
 * line.
 */
#include "support/raw_http_get.h"

#include <QDeadlineTimer>
#include <QList>
#include <QTcpSocket>
#include <QTest>

RawHttpAnswer rawHttpGet(quint16 port, const QByteArray &target, const QByteArray &host, int timeoutMs)
{
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    const QByteArray hostHeader = host.isEmpty() ? "127.0.0.1:" + QByteArray::number(port) : host;
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + hostHeader + "\r\n\r\n");
    const QDeadlineTimer deadline(timeoutMs);
    // A refused connection also lands in the unconnected state, so it ends the wait early with
    // nothing received and status 0.
    while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        QTest::qWait(5);
    return parseRawHttpAnswer(received);
}

RawHttpAnswer parseRawHttpAnswer(const QByteArray &received)
{
    RawHttpAnswer answer;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    const QList<QByteArray> lines = received.left(end).split('\n');
    // "HTTP/1.1 200 OK" gives 200; value() yields an empty array for a missing part, which toInt()
    // turns into 0.
    answer.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Only the first colon divides name from value, and trimming drops the "\r" that splitting
        // at "\n" leaves behind.
        if (colon > 0)
            answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    answer.body = received.mid(end + 4);
    return answer;
}
