// The app's loopback HTTP server (the sign-in callbacks and the web player's page server run on
// it) on any bytes from a local process, sent in up to four pieces. Whatever it answers is one
// well-formed HTTP answer, and nothing of the request can add a header line to it.

#include "fuzz_checks.h"
#include "fuzz_process.h"
#include "raw_exchange.h"

#include "core/net/loopback_http_server.h"

namespace {

LoopbackHttpServer *server = nullptr;

// What a handler sees, answered back: the decoded path, the query items and the headers, and one
// header whose value comes from the request, as the sign-in pages' redirects do.
void echo(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder)
{
    using FuzzChecks::require;
    require(request.method == "GET", "loopback_request", "a request other than GET reached the handler");
    for (auto header = request.headers.cbegin(); header != request.headers.cend(); ++header) {
        require(header.key() == header.key().toLower(), "loopback_request", "a header name is not lower case");
        require(!header.key().contains(':') && !header.key().contains('\n') && !header.value().contains('\n'), "loopback_request",
                "a header holds a line break or its name a colon");
    }
    QByteArray body = request.path.toUtf8() + '\n';
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        body += key.toUtf8() + '=' + value.toUtf8() + '\n';
    const QByteArray echoed = request.query.queryItemValue(QStringLiteral("echo"), QUrl::FullyDecoded).toUtf8();
    responder.respond(request.path == QLatin1String("/missing") ? 404 : 200, body, QByteArrayLiteral("text/plain; charset=utf-8"),
                      {{QByteArrayLiteral("X-Echo"), echoed}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    server = new LoopbackHttpServer(echo, FuzzProcess::clock());
    server->setMaxRequestBytes(4096);
    if (!server->listen()) {
        std::fprintf(stderr, "loopback_request: could not listen\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray answer = rawExchange(server->port(), requestChunks(FuzzChecks::bytes(data, size)));
    require(server->openConnections() == 0, "loopback_request", "a connection outlived its peer");
    if (answer.isEmpty())
        return 0;
    require(answer.startsWith("HTTP/1.1 "), "loopback_request", "an answer that is not HTTP/1.1");
    const qsizetype end = answer.indexOf("\r\n\r\n");
    require(end > 0, "loopback_request", "an answer without the end of its head");
    const QList<QByteArray> lines = answer.left(end).split('\n');
    qsizetype length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const QByteArray name = line.left(line.indexOf(':')).toLower();
        static const QList<QByteArray> known = {"x-echo", "cache-control", "content-type", "content-length", "connection", "allow"};
        require(known.contains(name), "loopback_request", "the request added a header line to the answer");
        if (name == "content-length")
            length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    require(length == answer.size() - end - 4, "loopback_request", "the answer's length is not its body's");
    return 0;
}
