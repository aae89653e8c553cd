/*
 * Answers HTTP requests on a loopback port from a route table that tests may change at any time.
 * Each request is copied into a Request, logged, and matched by answer(); the response is then
 * sent at once or, under a held prefix, parked with its responder until releaseHeld(). The mutex
 * guards the log alone, while routes and held answers are used without it.
 */
#include "support/fake_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QUrlQuery>

#include <utility>

QString FakeServer::Request::queryItem(const QString &key) const
{
    // The query is stored still encoded, so an escaped separator survives until here: "q=a%26b"
    // gives "a&b" for "q". A missing key gives an empty string.
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

FakeServer::Response FakeServer::Response::json(const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    return response;
}

FakeServer::Response FakeServer::Response::text(const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    response.contentType = "text/plain; charset=utf-8";
    return response;
}

FakeServer::FakeServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
{
    m_server->afterRequest([](QHttpServerResponse &&response) { return std::move(response); });
    // One catch-all rule; our own table decides, so routes can change while the server runs.
    m_server->route(QStringLiteral("/<arg>"), [this](const QUrl &, const QHttpServerRequest &httpRequest,
                                                     QHttpServerResponder &&responder) {
        Request request;
        switch (httpRequest.method()) {
        case QHttpServerRequest::Method::Get: request.method = "GET"; break;
        case QHttpServerRequest::Method::Post: request.method = "POST"; break;
        case QHttpServerRequest::Method::Put: request.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: request.method = "DELETE"; break;
        case QHttpServerRequest::Method::Patch: request.method = "PATCH"; break;
        case QHttpServerRequest::Method::Head: request.method = "HEAD"; break;
        case QHttpServerRequest::Method::Options: request.method = "OPTIONS"; break;
        // Such a request is still logged, and a "*" route can answer it.
        default: request.method = "OTHER"; break;
        }
        request.path = httpRequest.url().path();
        request.encodedPath = httpRequest.url().path(QUrl::FullyEncoded);
        request.query = httpRequest.url().query(QUrl::FullyEncoded);
        // Names are lowered here and again in header(), so lookups ignore case. If a name repeats,
        // the last value stays.
        for (const auto &header : httpRequest.headers())
            request.headers.insert(header.first.toLower(), header.second);
        request.body = httpRequest.body();
        {
            // The lock ends before answer() runs, because a handler may call requests(), which
            // takes the same non-recursive mutex. The handler then finds its own request already
            // in the log.
            QMutexLocker lock(&m_mutex);
            m_log.append(request);
        }
        // Worked out on arrival even when it will be held, so a route changed later does not alter
        // an answer already waiting.
        const Response response = answer(request);
        for (const QString &prefix : std::as_const(m_holds)) {
            if (request.path.startsWith(prefix)) {
                // A responder can only be moved, so the shared pointer is what lets Held be copied
                // in a QList. Returning without writing leaves the client waiting.
                m_held.append({std::make_shared<QHttpServerResponder>(std::move(responder)), response});
                return;
            }
        }
        send(responder, response);
    });
    m_listener = new QTcpServer(this);
    if (!m_listener->listen(QHostAddress::LocalHost, 0))
        qFatal("FakeServer could not listen on 127.0.0.1");
    // Remembered apart from the listener, so url() stays valid while the server is stopped and
    // listenAgain() can take the same port.
    m_port = m_listener->serverPort();
    m_server->bind(m_listener);
}

void FakeServer::stopListening()
{
    m_listener->close();
    // Closing the listener only stops new connections; the open sockets, which may hang under
    // either object, have to be aborted one by one.
    const QList<QTcpSocket *> open = m_server->findChildren<QTcpSocket *>() + m_listener->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : open)
        socket->abort();
}

bool FakeServer::listenAgain()
{
    // A listener that is already up counts as success, since a second listen() on it would fail.
    return m_listener->isListening() || m_listener->listen(QHostAddress::LocalHost, m_port);
}

bool FakeServer::listening() const
{
    return m_listener->isListening();
}

FakeServer::~FakeServer()
{
    // Held answers first: their connections belong to the server.
    m_held.clear();
    // QHttpServer 6.4 has no close(): dropping the server stops it. bind() made the listener the
    // server's child, so it goes with it.
    m_server.reset();
    m_listener = nullptr;
}

void FakeServer::route(const QByteArray &method, const QString &path, const Response &response)
{
    route(method, path, [response](const Request &) { return response; });
}

void FakeServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    // Put in front because answer() takes the first match: after a 200 and then a 500 for the same
    // path, the 500 is served.
    m_routes.prepend({method, path, false, std::move(handler)});
}

void FakeServer::routePrefix(const QByteArray &method, const QString &prefix, Handler handler)
{
    // Put at the end, so among prefixes the earliest wins: "/v1/" added before "/v1/me/" answers
    // for both.
    m_routes.append({method, prefix, true, std::move(handler)});
}

void FakeServer::hold(const QString &pathPrefix)
{
    // Checked as a request arrives, so answers already sent are not affected.
    m_holds.insert(pathPrefix);
}

void FakeServer::releaseHeld()
{
    m_holds.clear();
    // The list is emptied before anything is sent, so heldCount() is 0 from here on and the loop
    // walks a list nobody else changes.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &answer : held)
        send(*answer.responder, answer.response);
}

void FakeServer::send(QHttpServerResponder &responder, const Response &response)
{
    QHttpServerResponse reply(response.contentType, response.body, QHttpServerResponse::StatusCode(response.status));
    for (const auto &header : response.headers)
        reply.addHeader(header.first, header.second);
    // Writing uses up the responder, so each one can answer only once.
    reply.write(std::move(responder));
}

FakeServer::Response FakeServer::answer(const Request &request)
{
    // Exact routes get a full pass before any prefix is tried, whatever order they were added in:
    // with "/v1/" and "/v1/me" both present, a request for "/v1/me" gets the exact one.
    for (const Route &route : std::as_const(m_routes)) {
        if (route.method != "*" && route.method != request.method)
            continue;
        if (!route.prefix && route.path == request.path)
            return route.handler(request);
    }
    for (const Route &route : std::as_const(m_routes)) {
        if (route.method != "*" && route.method != request.method)
            continue;
        if (route.prefix && request.path.startsWith(route.path))
            return route.handler(request);
    }
    return Response::json(QByteArrayLiteral("{\"error\":\"no route\"}"), 404);
}

quint16 FakeServer::port() const
{
    return m_port;
}

QUrl FakeServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

QList<FakeServer::Request> FakeServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QList<FakeServer::Request> FakeServer::requestsTo(const QString &path) const
{
    QList<Request> matching;
    // requests() hands back a copy taken under the lock, so the comparison runs without holding
    // it.
    for (const Request &request : requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeServer::requestCount(const QString &path) const
{
    // An empty path counts the whole log.
    return path.isEmpty() ? int(requests().size()) : int(requestsTo(path).size());
}

void FakeServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}
