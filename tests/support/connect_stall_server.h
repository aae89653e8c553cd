#pragma once

#include <QUrl>

#include <QList>

// A listening socket on 127.0.0.1 that never accepts and whose accept queue is kept full, so a new
// connection never completes its handshake: the client is left connecting, as with a dead host.
class ConnectStallServer
{
public:
    ConnectStallServer();
    ~ConnectStallServer();

    ConnectStallServer(const ConnectStallServer &) = delete;
    ConnectStallServer &operator=(const ConnectStallServer &) = delete;

    quint16 port() const { return m_port; }
    QUrl url(const QString &path = QStringLiteral("/")) const;

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};
