#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <utility>

class QTcpSocket;

// A small GET-only HTTP/1.1 server on 127.0.0.1 for the app's own pages and sign-in callbacks.
// One request per connection; the handler gets a Responder it may keep and answer later (after an
// await). Every answer carries "Cache-Control: no-store" unless the handler sets its own, and
// close() drops every open connection at once.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path; // decoded
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    // A handle on one open request; copies share it, and only the first answer is sent. Answering
    // after the client went away or the server closed does nothing.
    class Responder
    {
    public:
        void respond(int status, const QByteArray &body,
                     const QByteArray &contentType = QByteArrayLiteral("text/plain; charset=utf-8"),
                     const QList<std::pair<QByteArray, QByteArray>> &headers = {}) const;
        bool isOpen() const;

    private:
        friend class LoopbackHttpServer;
        struct State {
            QPointer<QTcpSocket> socket;
            bool answered = false;
        };
        std::shared_ptr<State> m_state;
    };

    using Handler = std::function<void(const Request &request, const Responder &responder)>;

    explicit LoopbackHttpServer(Handler handler, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 picks a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path = QString()) const;
    void close();

    // Requests whose head is larger get 431 and are closed.
    void setMaxRequestBytes(int bytes) { m_maxRequestBytes = bytes; }
    int openConnections() const;

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void dispatch(QTcpSocket *socket, const QByteArray &head);

    Handler m_handler;
    QTcpServer m_server;
    int m_maxRequestBytes = 16 * 1024;
    QList<QPointer<QTcpSocket>> m_sockets;
};
