#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A TCP server on 127.0.0.1 that misbehaves on purpose, for time-out tests.
class StallServer : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        NeverAnswer, // accepts the connection and reads, but never writes a byte
        CutBody,     // sends headers announcing a long body, part of it, then goes silent
        CloseBody,   // sends headers announcing a long body, part of it, then closes
    };

    explicit StallServer(Mode mode = Mode::NeverAnswer, QObject *parent = nullptr);
    ~StallServer() override;

    void setMode(Mode mode) { m_mode = mode; }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path = QStringLiteral("/")) const;
    int connectionCount() const { return m_connections; }
    // Connections the client has not closed yet.
    int openConnections() const;

private:
    void onConnection();

    QTcpServer m_server;
    Mode m_mode;
    int m_connections = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
};
