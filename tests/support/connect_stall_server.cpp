/*
 * Takes up the accept queue of a loopback listener with connections of its own, so that later
 * clients wait in their handshake. The constructor does all the work, and the sockets stay open
 * until the destructor, because closing them would free the queue.
 */
#include "support/connect_stall_server.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ConnectStallServer::ConnectStallServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Backlog 0: the kernel queues a single connection, then drops further handshakes.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        qFatal("ConnectStallServer could not listen on 127.0.0.1");
    }
    // Binding to port 0 let the kernel choose; getsockname() wrote the choice into `address`,
    // which the fillers below connect to.
    m_port = ntohs(address.sin_port);
    // The first filler takes the one place and the second finds it full. Non-blocking sockets keep
    // that second connect() from hanging the constructor.
    for (int i = 0; i < 2; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        m_fillers.append(filler);
    }
}

ConnectStallServer::~ConnectStallServer()
{
    for (const int filler : std::as_const(m_fillers))
        ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}

QUrl ConnectStallServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}
