/*
 * Accepts loopback connections, gathers each one's bytes in its own buffer, and writes the current
 * canned answer once for each whole request found there. Everything is driven by Qt signals, so
 * nothing is served unless this thread's event loop runs. The answer is read when a request is
 * complete, so setAnswer() also takes effect on connections already open.
 */
#include "answer_server.h"

#include "http_head.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

AnswerServer::AnswerServer()
{
    // Port 0 lets the system pick a free port, so several processes can run at once; url() reports
    // the one it chose.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "the answer server could not listen\n");
        std::abort();
    }
    connect(&m_server, &QTcpServer::newConnection, this, &AnswerServer::onConnection);
}

AnswerServer::~AnswerServer() = default;

QUrl AnswerServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void AnswerServer::setAnswer(const QByteArray &body, int status, const QByteArray &contentType)
{
    m_body = body;
    m_status = status;
    m_contentType = contentType;
}

void AnswerServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The clients close first, each operation's client its own connections. Answered with a
        // reset instead of a farewell, their ends never wait out TIME_WAIT: thousands of those a
        // minute would hold ports other programs on the machine need.
        const linger reset{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The key is the socket's address, which a later socket may get again, so leftover
            // bytes must not stay behind.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void AnswerServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring several requests or part of one; an unfinished tail stays buffered for
    // the next readyRead.
    while (const std::optional<HttpHead> request = HttpHead::first(buffer)) {
        // "GET /a?b=1 HTTP/1.1" records "/a?b=1"; a request line without a space records an empty
        // entry.
        m_requests.append(request->lines.value(0).trimmed().split(' ').value(1));
        buffer.remove(0, request->size);

        QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\n";
        if (!m_contentType.isEmpty())
            answer += "Content-Type: " + m_contentType + "\r\n";
        answer += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
        socket->write(answer + m_body);
    }
}
