#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A web service on 127.0.0.1 that answers every request with the same canned answer: for the
// fuzz targets, the input as the body of a 200. Connections stay open between requests, so a
// client's requests run as they do against a real service. Deliberately small: the code under
// test is the client's, not this server's.
class AnswerServer : public QObject
{
    Q_OBJECT
public:
    AnswerServer();
    ~AnswerServer() override;

    QUrl url() const;
    void setAnswer(const QByteArray &body, int status = 200,
                   const QByteArray &contentType = QByteArrayLiteral("application/json; charset=utf-8"));
    // Request targets (path and query) since the last clearRequests().
    QList<QByteArray> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QByteArray m_body;
    QByteArray m_contentType;
    int m_status = 200;
    QList<QByteArray> m_requests;
};
