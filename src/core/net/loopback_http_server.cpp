#include "core/net/loopback_http_server.h"

#include <QTimer>

#include <QTcpSocket>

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
    if (m_state->socket && m_state->socket->state() == QAbstractSocket::ConnectedState)
        writeAnswer(m_state->socket, status, body, contentType, headers);
}

bool LoopbackHttpServer::Responder::isOpen() const
{
    return m_state && !m_state->answered && m_state->socket
        && m_state->socket->state() == QAbstractSocket::ConnectedState;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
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
    const auto sockets = std::exchange(m_sockets, {});
    for (const auto &socket : sockets) {
        if (!socket)
            continue;
        socket->disconnect(this);
        if (socket->bytesToWrite() > 0) {
            // An answer still on its way (a sign-in's last page) is delivered before the close.
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            // A peer that never reads does not keep the socket.
            QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
            continue;
        }
        socket->abort();
        socket->deleteLater();
    }
}

int LoopbackHttpServer::openConnections() const
{
    int open = 0;
    for (const auto &socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_sockets.removeIf([](const QPointer<QTcpSocket> &known) { return known.isNull(); });
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::onReadable(QTcpSocket *socket)
{
    if (socket->property("tallowenDispatched").toBool()) {
        socket->readAll(); // one request per connection; the rest is ignored
        return;
    }
    QByteArray buffer = socket->property("tallowenBuffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if ((end < 0 && buffer.size() > m_maxRequestBytes) || end + 4 > m_maxRequestBytes) {
        socket->setProperty("tallowenDispatched", true);
        writeAnswer(socket, 431, QByteArrayLiteral("Request too large"), "text/plain; charset=utf-8", {});
        return;
    }
    if (end < 0) {
        socket->setProperty("tallowenBuffer", buffer);
        return;
    }
    socket->setProperty("tallowenDispatched", true);
    socket->setProperty("tallowenBuffer", QVariant());
    dispatch(socket, buffer.left(end));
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
    try {
        m_handler(request, responder);
    } catch (const std::exception &) {
        responder.respond(500, QByteArrayLiteral("Internal error"));
    }
}
