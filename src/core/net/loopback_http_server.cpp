#include "core/net/loopback_http_server.h"

#include "platform/net/loopback_peer.h"

#include <QTcpSocket>
#include <QTimer>

#include <exception>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void writeAnswer(QTcpSocket *socket, int status, const QByteArray &body, const QByteArray &contentType,
                 const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bool hasCacheControl = false;
    for (const auto &[name, value] : headers) {
        // Header injection: names and values never carry line breaks.
        if (name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n'))
            continue;
        hasCacheControl = hasCacheControl || name.compare("cache-control", Qt::CaseInsensitive) == 0;
        head += name + ": " + value + "\r\n";
    }
    if (!hasCacheControl)
        head += "Cache-Control: no-store\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    socket->disconnectFromHost();
}

} // namespace

void LoopbackHttpServer::Responder::respond(int status, const QByteArray &body, const QByteArray &contentType,
                                            const QList<std::pair<QByteArray, QByteArray>> &headers) const
{
    if (!m_state || m_state->answered)
        return;
    m_state->answered = true;
    if (m_state->onAnswered)
        std::exchange(m_state->onAnswered, {})();
    if (m_state->socket && m_state->socket->state() == QAbstractSocket::ConnectedState)
        writeAnswer(m_state->socket, status, body, contentType, headers);
}

bool LoopbackHttpServer::Responder::isOpen() const
{
    return m_state && !m_state->answered && m_state->socket
        && m_state->socket->state() == QAbstractSocket::ConnectedState;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject *parent)
    : LoopbackHttpServer(std::move(handler), Clock::system(), parent)
{
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_clock(clock)
{
    // Connections wait in the system's queue, not in ours: each one taken is one we can answer.
    m_server.setMaxPendingConnections(1);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
    connect(&m_server, &QTcpServer::acceptError, this, &LoopbackHttpServer::onAcceptError);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

bool LoopbackHttpServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackHttpServer::close()
{
    m_server.close();
    m_clock.cancel(std::exchange(m_acceptRetryTimer, 0));
    m_paused = false;
    auto connections = std::exchange(m_connections, {});
    for (auto &[socket, connection] : connections) {
        m_clock.cancel(connection.headTimer);
        m_clock.cancel(connection.idleTimer);
        socket->disconnect(this);
        if (socket->bytesToWrite() > 0) {
            // An answer still on its way (a sign-in's last page) is delivered before the close.
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            // A peer that never reads does not keep the socket.
            QTimer::singleShot(5000, socket, [closing = socket] { closing->abort(); });
            continue;
        }
        socket->abort();
        socket->deleteLater();
    }
}

int LoopbackHttpServer::openConnections() const
{
    int open = 0;
    for (const auto &[socket, connection] : m_connections) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            ++open;
    }
    return open;
}

void LoopbackHttpServer::onConnection()
{
    takePending();
}

void LoopbackHttpServer::takePending()
{
    while (int(m_connections.size()) < MaxConnections && m_server.hasPendingConnections()) {
        if (QTcpSocket *socket = m_server.nextPendingConnection())
            adopt(socket);
    }
    // At the cap the rest wait in the system's queue until a connection closes.
    const bool full = int(m_connections.size()) >= MaxConnections;
    if (full) {
        m_paused = true;
        m_server.pauseAccepting();
    } else if (m_paused && !m_acceptRetryTimer) {
        m_paused = false;
        m_server.resumeAccepting();
    }
}

void LoopbackHttpServer::adopt(QTcpSocket *socket)
{
    socket->setParent(this);
    if (m_sameUserOnly
        && !LoopbackPeer::isCurrentUser(socket->peerAddress(), socket->peerPort(), socket->localAddress(), socket->localPort())) {
        // Another user's process: it learns nothing and holds nothing.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        writeAnswer(socket, 403, QByteArrayLiteral("Forbidden"), "text/plain; charset=utf-8", {});
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
        return;
    }
    Connection &connection = m_connections[socket];
    connection.headTimer = m_clock.singleShot(HeadTimeoutMs, socket, [this, socket] {
        const auto found = m_connections.find(socket);
        if (found != m_connections.end() && !found->second.dispatched)
            socket->abort();
    });
    touch(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        touch(socket);
        onReadable(socket);
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { touch(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void LoopbackHttpServer::touch(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection &connection = found->second;
    m_clock.cancel(connection.idleTimer);
    connection.idleTimer = m_clock.singleShot(IdleTimeoutMs, socket, [this, socket] {
        const auto idle = m_connections.find(socket);
        // While our own answer is on its way (after an await), the wait is ours, not the peer's.
        if (idle != m_connections.end() && !idle->second.awaitingAnswer)
            socket->abort();
    });
}

void LoopbackHttpServer::forget(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    m_clock.cancel(found->second.headTimer);
    m_clock.cancel(found->second.idleTimer);
    m_connections.erase(found);
    if (m_server.isListening())
        takePending();
}

void LoopbackHttpServer::onAcceptError()
{
    // Out of descriptors, typically: Qt stops accepting; try again a little later, not in a loop.
    m_paused = true;
    m_server.pauseAccepting();
    m_clock.cancel(m_acceptRetryTimer);
    m_acceptRetryTimer = m_clock.singleShot(AcceptRetryMs, &m_guard, [this] {
        m_acceptRetryTimer = 0;
        if (!m_server.isListening())
            return;
        m_paused = false;
        m_server.resumeAccepting();
        takePending();
    });
}

void LoopbackHttpServer::onReadable(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection &connection = found->second;
    if (connection.dispatched) {
        socket->readAll(); // one request per connection; the rest is ignored
        return;
    }
    connection.buffer += socket->readAll();
    const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
    if ((end < 0 && connection.buffer.size() > m_maxRequestBytes) || end + 4 > m_maxRequestBytes) {
        connection.dispatched = true;
        connection.buffer.clear();
        writeAnswer(socket, 431, QByteArrayLiteral("Request too large"), "text/plain; charset=utf-8", {});
        return;
    }
    if (end < 0)
        return;
    connection.dispatched = true;
    const QByteArray head = connection.buffer.left(end);
    connection.buffer.clear();
    dispatch(socket, head);
}

void LoopbackHttpServer::dispatch(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/')) {
        writeAnswer(socket, 400, QByteArrayLiteral("Bad request"), "text/plain; charset=utf-8", {});
        return;
    }
    if (requestLine[0] != "GET") {
        writeAnswer(socket, 405, QByteArrayLiteral("Only GET"), "text/plain; charset=utf-8", {{"Allow", "GET"}});
        return;
    }
    const QUrl target = QUrl::fromEncoded("http://127.0.0.1" + requestLine[1], QUrl::StrictMode);
    if (!target.isValid()) {
        writeAnswer(socket, 400, QByteArrayLiteral("Bad request"), "text/plain; charset=utf-8", {});
        return;
    }
    Request request;
    request.method = requestLine[0];
    request.path = target.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    Responder responder;
    responder.m_state = std::make_shared<Responder::State>();
    responder.m_state->socket = socket;
    m_connections[socket].awaitingAnswer = true;
    const QPointer<QTcpSocket> watched(socket);
    const QPointer<LoopbackHttpServer> self(this);
    responder.m_state->onAnswered = [this, self, watched] {
        if (!self || !watched)
            return;
        const auto found = m_connections.find(watched.data());
        if (found != m_connections.end())
            found->second.awaitingAnswer = false;
        touch(watched.data());
    };
    try {
        m_handler(request, responder);
    } catch (const std::exception &) {
        responder.respond(500, QByteArrayLiteral("Internal error"));
    }
}
