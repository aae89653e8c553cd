/*
 * Relays HTTP requests to a target URL through Qt's event loop and keeps answer bodies for later
 * collection. Bytes from each client socket gather in a buffer of its own until HttpHead finds a
 * request in them, which is then rebuilt against the target and sent. The finished reply is
 * recorded first and then written back to the socket if that still exists. Nothing blocks, so the
 * owning thread must run an event loop.
 */
#include "recording_proxy.h"

#include "http_head.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>

RecordingProxy::RecordingProxy(const QUrl &target)
    : m_target(target)
{
    // Port 0 lets the system pick a free port, which base() reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("RecordingProxy could not listen");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QUrl RecordingProxy::base() const
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    url.setPath(m_target.path());
    return url;
}

void RecordingProxy::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may hold part of a request or several: an unfinished one stays buffered for the
    // next readyRead.
    while (const std::optional<HttpHead> head = HttpHead::first(buffer)) {
        buffer.remove(0, head->size);
        forward(socket, *head);
    }
}

void RecordingProxy::forward(QTcpSocket *socket, const HttpHead &head)
{
    const QList<QByteArray> &lines = head.lines;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QUrl url = m_target;
    // The placeholder host only makes the request target parseable: "/v1/me?x=1" yields path
    // "/v1/me" and query "x=1", while host and port stay the target's.
    const QUrl asked = QUrl::fromEncoded("http://proxy" + requestLine.value(1));
    url.setPath(asked.path(QUrl::FullyEncoded), QUrl::StrictMode);
    url.setQuery(asked.query(QUrl::FullyEncoded), QUrl::StrictMode);
    QNetworkRequest request(url);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        // Qt sets these itself; without accept-encoding from the client it also unpacks compressed
        // bodies, so readAll() gives plain bytes.
        static const QList<QByteArray> skipped = {"host", "content-length", "connection", "accept-encoding"};
        if (colon > 0 && !skipped.contains(name.toLower()))
            request.setRawHeader(name, line.mid(colon + 1).trimmed());
    }
    QNetworkReply *reply = m_network.sendCustomRequest(request, requestLine.value(0), head.body);
    // The client may disconnect before the reply finishes; the pointer then turns null once the
    // socket is deleted.
    const QPointer<QTcpSocket> client(socket);
    connect(reply, &QNetworkReply::finished, this, [this, reply, client] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        if (status == 200 && !answer.isEmpty())
            m_answers.append(answer);
        if (!client)
            return;
        // A status of 0 means no HTTP answer arrived, so the client gets 502.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status ? status : 502) + " Proxied\r\n";
        for (const auto &[name, value] : reply->rawHeaderPairs()) {
            const QByteArray lower = name.toLower();
            if (lower != "content-length" && lower != "connection" && lower != "transfer-encoding")
                out += name + ": " + value + "\r\n";
        }
        out += "Content-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n" + answer;
        client->write(out);
    });
}
