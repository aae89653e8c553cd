#pragma once

#include "core/time/clock.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QTcpSocket;

// A small GET-only HTTP/1.1 server on 127.0.0.1 for the app's own pages and sign-in callbacks.
// One request per connection; the handler gets a Responder it may keep and answer later (after an
// await). Every answer carries "Cache-Control: no-store" unless the handler sets its own, and
// close() drops every open connection at once.
//
// Any local process can connect, so the server guards its own resources: at most MaxConnections
// are open at a time (accepting pauses at the cap and resumes when one closes), a connection whose
// request head has not arrived within HeadTimeoutMs is closed, and so is one on which nothing has
// moved for IdleTimeoutMs while no answer of ours is pending.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxConnections = 32;
    static constexpr qint64 HeadTimeoutMs = 5000;
    static constexpr qint64 IdleTimeoutMs = 10000;
    // After the system refused a connection (out of descriptors, say), accepting rests this long.
    static constexpr qint64 AcceptRetryMs = 1000;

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
            std::function<void()> onAnswered;
        };
        std::shared_ptr<State> m_state;
    };

    using Handler = std::function<void(const Request &request, const Responder &responder)>;

    explicit LoopbackHttpServer(Handler handler, QObject *parent = nullptr);
    LoopbackHttpServer(Handler handler, Clock &clock, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 picks a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path = QString()) const;
    void close();

    // Requests whose head is larger get 431 and are closed.
    void setMaxRequestBytes(int bytes) { m_maxRequestBytes = bytes; }
    // Connections from processes of other users get 403 and are closed before they are read: for
    // pages that hand out secrets to the app's own browser.
    void setSameUserOnly(bool sameUserOnly) { m_sameUserOnly = sameUserOnly; }
    int openConnections() const;
    // Whether accepting rests (at the cap, or after the system refused a connection).
    bool isAcceptingPaused() const { return m_paused; }

private:
    struct Connection {
        QByteArray buffer;
        bool dispatched = false;
        bool awaitingAnswer = false;
        Clock::TimerId headTimer = 0;
        Clock::TimerId idleTimer = 0;
    };

    void onConnection();
    void takePending();
    void adopt(QTcpSocket *socket);
    void onReadable(QTcpSocket *socket);
    void dispatch(QTcpSocket *socket, const QByteArray &head);
    void touch(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    void onAcceptError();

    Handler m_handler;
    Clock &m_clock;
    QTcpServer m_server;
    int m_maxRequestBytes = 16 * 1024;
    bool m_sameUserOnly = false;
    bool m_paused = false;
    Clock::TimerId m_acceptRetryTimer = 0;
    std::map<QTcpSocket *, Connection> m_connections;
    QObject m_guard; // context of the clock's timers: they die with the server
};
