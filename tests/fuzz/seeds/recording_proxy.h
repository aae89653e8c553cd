#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;
struct HttpHead;

// Stands between a client and one fake service on 127.0.0.1: every request is passed on to the
// fake as it came, its answer passed back, and the body of every successful answer kept, so the
// seeds are exactly what the fakes send.
class RecordingProxy : public QObject
{
    Q_OBJECT
public:
    explicit RecordingProxy(const QUrl &target);

    // The proxy's address with the target's path: the base a client is pointed at.
    QUrl base() const;
    void setTarget(const QUrl &target) { m_target = target; }
    // The bodies of the successful answers since the last call.
    QList<QByteArray> takeAnswers() { return std::exchange(m_answers, {}); }

private:
    void onReadable(QTcpSocket *socket);
    void forward(QTcpSocket *socket, const HttpHead &head);

    QUrl m_target;
    QTcpServer m_server;
    QNetworkAccessManager m_network;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_answers;
};
