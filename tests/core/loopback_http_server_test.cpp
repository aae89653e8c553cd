#include "core/net/loopback_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Sends raw bytes and collects everything the server writes until it closes.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;

    explicit RawClient(quint16 port, const QByteArray &bytes)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.write(bytes);
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

} // namespace

class LoopbackHttpServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersLaterWithNoStore()
    {
        std::optional<LoopbackHttpServer::Request> seen;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            seen = request;
            // As after an await: the answer comes from a later turn of the event loop.
            QTimer::singleShot(20, [responder] { responder.respond(200, "<p>done</p>", "text/html; charset=utf-8"); });
        });
        QVERIFY(server.listen());
        QVERIFY(server.port() > 0);
        RawClient client(server.port(), "GET /callback?code=a%2Bb%26c&state=%E9%A2%A8 HTTP/1.1\r\nHost: x\r\nX-Thing: 1\r\n\r\n");
        QTRY_VERIFY(client.closed());
        QVERIFY(seen);
        QCOMPARE(seen->path, QStringLiteral("/callback"));
        QCOMPARE(seen->query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("a+b&c"));
        QCOMPARE(seen->query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), QStringLiteral("風"));
        QCOMPARE(seen->header("x-thing"), QByteArray("1"));
        QVERIFY(client.received.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(client.received.contains("\r\nCache-Control: no-store\r\n"));
        QVERIFY(client.received.contains("\r\nContent-Length: 11\r\n"));
        QVERIFY(client.received.endsWith("\r\n\r\n<p>done</p>"));
    }

    void handlerMaySetItsOwnCacheControl()
    {
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            responder.respond(200, "x", "text/plain", {{"Cache-Control", "max-age=60"}, {"X-Bad", "a\r\nSet-Cookie: y"}});
            responder.respond(500, "second answer is ignored");
        });
        QVERIFY(server.listen());
        RawClient client(server.port(), "GET / HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(client.closed());
        QVERIFY(client.received.contains("Cache-Control: max-age=60\r\n"));
        QVERIFY(!client.received.contains("no-store"));
        QVERIFY(!client.received.contains("Set-Cookie"));
        QCOMPARE(client.received.count("HTTP/1.1"), 1);
    }

    void refusesWhatItDoesNotServe_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("post") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << QByteArray("HTTP/1.1 405 ");
        QTest::newRow("garbage") << QByteArray("hello\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("absolute target") << QByteArray("GET http://evil/ HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("head too large") << QByteArray("GET /" + QByteArray(2000, 'a') + " HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 431 ");
        QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(3000, 'b')) << QByteArray("HTTP/1.1 431 ");
    }

    void refusesWhatItDoesNotServe()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        int handled = 0;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            ++handled;
            responder.respond(200, "ok");
        });
        server.setMaxRequestBytes(1024);
        QVERIFY(server.listen());
        RawClient client(server.port(), request);
        QTRY_VERIFY(client.closed());
        QVERIFY2(client.received.startsWith(statusLine), client.received.constData());
        QCOMPARE(handled, 0);
    }

    void closeDropsOpenConnections()
    {
        QList<LoopbackHttpServer::Responder> held;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            held.append(responder);
        });
        QVERIFY(server.listen());
        const quint16 port = server.port();
        RawClient first(port, "GET /a HTTP/1.1\r\n\r\n");
        RawClient second(port, "GET /b HTTP/1.1\r\n\r\n");
        RawClient idle(port, QByteArray());
        QTRY_COMPARE(held.size(), 2);
        QTRY_COMPARE(server.openConnections(), 3);
        QVERIFY(held[0].isOpen());

        server.close();
        QTRY_VERIFY(first.closed() && second.closed() && idle.closed());
        QVERIFY(first.received.isEmpty());
        QVERIFY(!held[0].isOpen());
        held[0].respond(200, "too late"); // must be harmless
        QVERIFY(!server.isListening());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!probe.waitForConnected(2000));
    }

    void takenPortFailsToListen()
    {
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &) {});
        QVERIFY(!server.listen(squatter.serverPort()));
    }
};

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "loopback_http_server_test.moc"
