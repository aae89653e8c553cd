#include "core/net/http_client.h"
#include "support/manual_clock.h"

#include "support/connect_stall_server.h"
#include "support/fake_server.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QTcpServer>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

namespace {

const HttpMessages Sentences{
    QStringLiteral("No connection."),
    QStringLiteral("Too slow."),
    QStringLiteral("Service error."),
    QStringLiteral("Unreadable."),
};

enum class Target { ConnectStall, HeaderStall, BodyStall, CutBody, ClosedPort, Fake, Internet };

} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(HttpError::Kind)

class HttpClientTest : public QObject
{
    Q_OBJECT

private:
    // Lets the sockets work and moves the clock half a second at a time until the probe is done.
    template<typename T>
    static void driveUntilDone(ManualClock &clock, const std::shared_ptr<TaskProbe<T>> &probe)
    {
        QTest::qWait(100);
        for (int step = 0; step < 400 && !probe->done; ++step) {
            clock.advance(500);
            QTest::qWait(5);
        }
    }

private Q_SLOTS:
    void failuresMapToTheServiceSentences_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("totalTimeoutMs");
        QTest::addColumn<HttpError::Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("userMessage");

        const QByteArray none;
        QTest::newRow("connect stall") << Target::ConnectStall << 0 << none << qint64(0) << HttpError::Kind::Timeout
                                       << "Connection timed out" << Sentences.timeout;
        QTest::newRow("header stall") << Target::HeaderStall << 0 << none << qint64(0) << HttpError::Kind::Timeout
                                      << "No response in time" << Sentences.timeout;
        QTest::newRow("body stall") << Target::BodyStall << 0 << none << qint64(0) << HttpError::Kind::Timeout
                                    << "Body stalled" << Sentences.timeout;
        QTest::newRow("overall time-out first") << Target::HeaderStall << 0 << none << qint64(9000)
                                                << HttpError::Kind::Timeout << "Request timed out" << Sentences.timeout;
        QTest::newRow("cut body") << Target::CutBody << 0 << none << qint64(0) << HttpError::Kind::Network << QString()
                                  << Sentences.network;
        QTest::newRow("refused") << Target::ClosedPort << 0 << none << qint64(0) << HttpError::Kind::Network
                                 << QString() << Sentences.network;
        QTest::newRow("plain http to the internet") << Target::Internet << 0 << none << qint64(0)
                                                    << HttpError::Kind::Network << "Address not allowed: http"
                                                    << Sentences.network;
        QTest::newRow("400") << Target::Fake << 400 << QByteArray("{\"ok\":true}") << qint64(0)
                             << HttpError::Kind::Status << "HTTP 400" << Sentences.status;
        QTest::newRow("503 with a body") << Target::Fake << 503 << QByteArray("{\"error\":\"down\"}") << qint64(0)
                                         << HttpError::Kind::Status << "HTTP 503" << Sentences.status;
        QTest::newRow("body over the cap") << Target::Fake << 200 << QByteArray(5000, ' ') + "[]" << qint64(0)
                                           << HttpError::Kind::TooLarge << "Body larger than 4096 bytes"
                                           << Sentences.badBody;
        QTest::newRow("malformed UTF-8") << Target::Fake << 200 << QByteArray("\"caf\xc3\"") << qint64(0)
                                         << HttpError::Kind::BadBody << "Body is not valid UTF-8" << Sentences.badBody;
        QTest::newRow("not JSON") << Target::Fake << 200 << QByteArray("{\"data\": [1, 2") << qint64(0)
                                  << HttpError::Kind::BadBody << QString() << Sentences.badBody;
    }

    void failuresMapToTheServiceSentences()
    {
        QFETCH(Target, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, totalTimeoutMs);
        QFETCH(HttpError::Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, userMessage);

        ManualClock clock;
        HttpClient client(Sentences, clock);
        HttpRequestOptions options;
        options.connectTimeoutMs = 15000;
        options.responseTimeoutMs = 20000;
        options.bodyTimeoutMs = 12000;
        options.totalTimeoutMs = totalTimeoutMs;
        options.maxBodyBytes = target == Target::Fake ? 4096 : 4 * 1024 * 1024;

        std::unique_ptr<ConnectStallServer> connectStall;
        std::unique_ptr<StallServer> stall;
        FakeServer fake;
        QUrl url;
        switch (target) {
        case Target::ConnectStall:
            connectStall = std::make_unique<ConnectStallServer>();
            url = connectStall->url();
            break;
        case Target::HeaderStall:
            stall = std::make_unique<StallServer>(StallServer::Mode::NeverAnswer);
            break;
        case Target::BodyStall:
            stall = std::make_unique<StallServer>(StallServer::Mode::CutBody);
            break;
        case Target::CutBody:
            stall = std::make_unique<StallServer>(StallServer::Mode::CloseBody);
            break;
        case Target::ClosedPort: {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
            break;
        }
        case Target::Fake:
            fake.route("GET", QStringLiteral("/answer"), FakeServer::Response::json(body, status));
            url = fake.url(QStringLiteral("/answer"));
            break;
        case Target::Internet:
            url = QUrl(QStringLiteral("http://example.com/data"));
            break;
        }
        if (stall)
            url = stall->url(QStringLiteral("/slow"));

        auto probe = startProbe(client.getJson(url, options));
        if (stall)
            QTRY_VERIFY(stall->connectionCount() > 0);
        driveUntilDone(clock, probe);

        QVERIFY(probe->done);
        const auto error = probe->errorAs<HttpError>();
        QVERIFY2(error, "the request must fail with an HttpError");
        QCOMPARE(error->kind(), kind);
        if (!message.isEmpty())
            QCOMPARE(error->message(), message);
        QCOMPARE(error->userMessage(), userMessage);
        QCOMPARE(error->url(), url);
        if (kind == HttpError::Kind::Status)
            QCOMPARE(error->status(), status);
        // Closed on every path: the server sees the connection go.
        if (stall)
            QTRY_COMPARE(stall->openConnections(), 0);
    }

    void answersBelow400AreJsonOfAnyShape_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("object") << 200 << QByteArray("{\"b\":1,\"a\":[true,null]}") << QByteArray("{\"b\":1,\"a\":[true,null]}");
        QTest::newRow("list") << 200 << QByteArray(" [1, 2.5, \"x\"] ") << QByteArray("[1,2.5E0,\"x\"]");
        QTest::newRow("399 with a body") << 399 << QByteArray("{\"fine\":1}") << QByteArray("{\"fine\":1}");
        QTest::newRow("any script") << 200 << QByteArray("\"風の手紙 café\"") << QByteArray("\"風の手紙 café\"");
    }

    void answersBelow400AreJsonOfAnyShape()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);

        FakeServer fake;
        fake.route("GET", QStringLiteral("/json"), FakeServer::Response::json(body, status));
        HttpClient client(Sentences, Clock::system());
        auto probe = startProbe(client.getJson(fake.url(QStringLiteral("/json"))));
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(QByteArray::fromStdString(boost::json::serialize(*probe->value)), expected);
        const FakeServer::Request request = fake.requests().value(0);
        QCOMPARE(request.header("user-agent"), QByteArray("Tallowen/0.2 (Qt Quick)"));
    }

    void bodyExactlyAtTheCapIsKept()
    {
        FakeServer fake;
        const QByteArray body = "[" + QByteArray(4094, ' ') + "]";
        fake.route("GET", QStringLiteral("/edge"), FakeServer::Response::json(body));
        HttpClient client(Sentences, Clock::system());
        HttpRequestOptions options;
        options.maxBodyBytes = 4096;
        auto probe = startProbe(client.get(fake.url(QStringLiteral("/edge")), options));
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        QCOMPARE(probe->value->body, body);
    }

    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");

        QTest::newRow("ascii") << QByteArray("plain") << true;
        QTest::newRow("multibyte") << QByteArray("caf\xc3\xa9 \xe9\xa2\xa8 \xf0\x9f\x8e\xb5") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("truncated at the end") << QByteArray("caf\xc3") << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << false;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << false;
    }

    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(HttpClient::decodeUtf8(bytes).has_value(), valid);
    }

    void droppingTheClientEndsAndClosesItsRequests()
    {
        StallServer stall(StallServer::Mode::NeverAnswer);
        ManualClock clock;
        std::shared_ptr<TaskProbe<HttpResponse>> probe;
        {
            HttpClient client(Sentences, clock);
            probe = startProbe(client.get(stall.url()));
            QTRY_COMPARE(stall.openConnections(), 1);
        }
        QTRY_COMPARE(stall.openConnections(), 0);
        QVERIFY(probe->done);
        QCOMPARE(probe->errorAs<HttpError>()->kind(), HttpError::Kind::Network);
    }

    void aCallerThatAsksAgainWhileTheClientClosesFailsAtOnce()
    {
        // The caller of an ended request runs on inside the client's destructor; a request it asks
        // for then must not start on the closing client (it would end after its caller is gone).
        StallServer stall(StallServer::Mode::NeverAnswer);
        ManualClock clock;
        bool over = false;
        std::optional<HttpError::Kind> again;
        auto caller = [](HttpClient *client, QUrl url, bool &done, std::optional<HttpError::Kind> &second) -> QCoro::Task<void> {
            try {
                co_await client->get(url);
            } catch (const HttpError &) {
            }
            try {
                co_await client->get(url);
            } catch (const HttpError &error) {
                second = error.kind();
            }
            done = true;
        };
        QCoro::Task<void> task;
        {
            HttpClient client(Sentences, clock);
            task = caller(&client, stall.url(), over, again);
            QTRY_COMPARE(stall.openConnections(), 1);
        }
        QVERIFY(over);
        QCOMPARE(again, std::optional(HttpError::Kind::Network));
        QTRY_COMPARE(stall.openConnections(), 0);
        QCOMPARE(stall.connectionCount(), 1);
    }

    void aClientMayBeDroppedByTheRequestItEnded()
    {
        // A client made for one request and deleted as soon as that request fails: the delete
        // runs while the timed-out reply is still inside its own abort.
        StallServer stall(StallServer::Mode::NeverAnswer);
        ManualClock clock;
        for (int round = 0; round < 20; ++round) {
            auto *client = new HttpClient(Sentences, clock);
            bool done = false;
            bool timedOut = false;
            auto request = [](HttpClient *asking, bool &over, bool &timeUp, QUrl url) -> QCoro::Task<void> {
                try {
                    HttpRequestOptions options;
                    options.responseTimeoutMs = 50;
                    co_await asking->get(url, options);
                } catch (const HttpError &error) {
                    timeUp = error.kind() == HttpError::Kind::Timeout;
                }
                delete asking;
                over = true;
            };
            auto task = request(client, done, timedOut, stall.url());
            QTRY_COMPARE(stall.connectionCount(), round + 1);
            // The response limit runs from the request sent, which comes after the connection.
            QTRY_VERIFY(clock.nextDueMs() >= 0 && clock.nextDueMs() <= clock.nowMs() + 50);
            clock.advance(100);
            QTRY_VERIFY(done);
            QVERIFY(timedOut);
        }
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "http_client_test.moc"
