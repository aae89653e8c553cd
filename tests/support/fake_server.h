#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

// A real HTTP server on 127.0.0.1 (a free port) that plays a web service in tests: routes answer
// with canned status, headers and body, or with a function; every request is logged.
class FakeServer : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;        // decoded
        QString encodedPath; // as it came on the wire, escapes kept
        QString query;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        QString queryItem(const QString &key) const;
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers;

        static Response json(const QByteArray &body, int status = 200);
        static Response text(const QByteArray &body, int status = 200);
    };

    using Handler = std::function<Response(const Request &request)>;

    explicit FakeServer(QObject *parent = nullptr);
    ~FakeServer() override;

    // "GET", "/path" answers `response` (a method of "*" matches any). Later routes win over
    // earlier ones for the same method and path.
    void route(const QByteArray &method, const QString &path, const Response &response);
    void route(const QByteArray &method, const QString &path, Handler handler);
    // Answers every path under `prefix` (e.g. "/v1/") that has no exact route.
    void routePrefix(const QByteArray &method, const QString &prefix, Handler handler);

    // Answers for paths under `pathPrefix` wait (logged, answered later) until releaseHeld(), so
    // a test decides which of several answers on their way lands first.
    void hold(const QString &pathPrefix);
    // Sends the held answers in the order the requests came, and holds nothing more.
    void releaseHeld();
    int heldCount() const { return int(m_held.size()); }
    // The service goes away and comes back on the same port: while stopped, connections are
    // refused and the open ones are cut, as when the real service's host is down.
    void stopListening();
    bool listenAgain();
    bool listening() const;

    quint16 port() const;
    QUrl url(const QString &path = QString()) const;

    QList<Request> requests() const;
    QList<Request> requestsTo(const QString &path) const;
    int requestCount(const QString &path = QString()) const;
    void clearRequests();

private:
    struct Route {
        QByteArray method;
        QString path;
        bool prefix = false;
        Handler handler;
    };

    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        Response response;
    };

    Response answer(const Request &request);
    static void send(QHttpServerResponder &responder, const Response &response);

    std::unique_ptr<QHttpServer> m_server;
    QTcpServer *m_listener = nullptr;
    quint16 m_port = 0;
    QList<Route> m_routes;
    QSet<QString> m_holds;
    QList<Held> m_held;
    mutable QMutex m_mutex;
    QList<Request> m_log;
};
