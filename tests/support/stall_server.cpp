/*
 * Listens on a loopback port and, for each connection, reads the request and then stalls in the
 * way the mode says. Sockets are kept in a list of guarded pointers, which the open count and the
 * destructor walk.
 */
#include "support/stall_server.h"

StallServer::StallServer(Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StallServer::onConnection);
    // Port 0 lets the system pick a free one, which port() then tells.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("StallServer could not listen on 127.0.0.1");
}

StallServer::~StallServer()
{
    for (const auto &socket : std::as_const(m_sockets)) {
        // The guarded pointer is null once its socket has been deleted.
        if (socket)
            socket->abort();
    }
}

QUrl StallServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

int StallServer::openConnections() const
{
    int open = 0;
    for (const auto &socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void StallServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_sockets.append(socket);
        socket->setParent(this);
        // Copied for each connection, so setMode() changes only those accepted later.
        const Mode mode = m_mode;
        connect(socket, &QTcpSocket::readyRead, socket, [socket, mode] {
            const QByteArray seen = socket->readAll();
            if (mode == Mode::NeverAnswer || !seen.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            // One answer for each connection: later requests on it are read and dropped.
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1000000\r\n\r\n");
            // 1000 of the 1000000 bytes announced, so the client is left expecting 999000 more.
            socket->write(QByteArray(1000, 'x'));
            socket->flush();
            // Closes only after the bytes still waiting have been written.
            if (mode == Mode::CloseBody)
                socket->disconnectFromHost();
        });
    }
}
