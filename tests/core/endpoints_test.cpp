#include "core/net/endpoints.h"
#include "core/net/query_builder.h"

#include "support/fake_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

class EndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The test run points every service at a closed port; these cases start from no setting.
    void init() { qunsetenv("TALLOWEN_AUDIUS_URL"); }
    void cleanup() { qunsetenv("TALLOWEN_AUDIUS_URL"); }

    void overridesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");

        const QString real = QStringLiteral("https://api.audius.co/v1");
        QTest::newRow("unset") << QByteArray() << real;
        QTest::newRow("loopback http") << QByteArray("http://127.0.0.1:4010/v1") << "http://127.0.0.1:4010/v1";
        QTest::newRow("trailing slashes dropped") << QByteArray("http://127.0.0.1:4010/v1//") << "http://127.0.0.1:4010/v1";
        QTest::newRow("localhost") << QByteArray("http://localhost:4010/v1") << "http://localhost:4010/v1";
        QTest::newRow("ipv6 loopback") << QByteArray("http://[::1]:4010/v1") << "http://[::1]:4010/v1";
        QTest::newRow("other loopback address") << QByteArray("http://127.8.0.1/v1") << "http://127.8.0.1/v1";
        QTest::newRow("https elsewhere") << QByteArray("https://staging.example.org/v1") << "https://staging.example.org/v1";
        QTest::newRow("plain http elsewhere") << QByteArray("http://example.org/v1") << real;
        QTest::newRow("host named like loopback") << QByteArray("http://127.0.0.1.example.org/v1") << real;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << real;
        QTest::newRow("no host") << QByteArray("https:///v1") << real;
        QTest::newRow("with a query") << QByteArray("https://example.org/v1?x=1") << real;
    }

    void overridesFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        if (!value.isEmpty())
            qputenv("TALLOWEN_AUDIUS_URL", value);
        if (expected == QLatin1String("https://api.audius.co/v1") && !value.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "TALLOWEN_AUDIUS_URL is ignored: only https, or http to a loopback address, is accepted");
        QCOMPARE(Endpoints::audius().toString(), expected);
    }

    void callbackPortFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");

        QTest::newRow("unset") << QByteArray() << 43821;
        QTest::newRow("another port") << QByteArray("20042") << 20042;
        QTest::newRow("spaces round it") << QByteArray(" 20042 ") << 20042;
        QTest::newRow("a privileged port") << QByteArray("80") << 43821;
        QTest::newRow("past the last port") << QByteArray("65536") << 43821;
        QTest::newRow("not a number") << QByteArray("20042x") << 43821;
        QTest::newRow("negative") << QByteArray("-20042") << 43821;
    }

    void callbackPortFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        qunsetenv("TALLOWEN_SPOTIFY_CALLBACK_PORT");
        if (!value.isEmpty())
            qputenv("TALLOWEN_SPOTIFY_CALLBACK_PORT", value);
        if (expected == 43821 && !value.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "TALLOWEN_SPOTIFY_CALLBACK_PORT is ignored: it must be a port from 1024 to 65535");
        QCOMPARE(int(Endpoints::callbackPort(QStringLiteral("SPOTIFY"), 43821)), expected);
        qunsetenv("TALLOWEN_SPOTIFY_CALLBACK_PORT");
    }

    void queryKeepsOrderAndEncodesEverything()
    {
        QueryBuilder query;
        query.add(QStringLiteral("app_name"), QStringLiteral("tallowen"))
            .add(QStringLiteral("q"), QStringLiteral("a+b&c=d e"))
            .add(QStringLiteral("script"), QStringLiteral("風の手紙 ਪੰਜਾਬੀ"))
            .add(QStringLiteral("k&y"), QStringLiteral("#%"))
            .add(QStringLiteral("limit"), 60);
        QCOMPARE(query.encoded(), QByteArray("app_name=tallowen&q=a%2Bb%26c%3Dd%20e&script=%E9%A2%A8%E3%81%AE%E6%89%8B%E7%B4%99%20"
                                             "%E0%A8%AA%E0%A9%B0%E0%A8%9C%E0%A8%BE%E0%A8%AC%E0%A9%80&k%26y=%23%25&limit=60"));

        // What a server decodes is exactly what went in, in the same order.
        FakeServer server;
        server.route("GET", QStringLiteral("/q"), FakeServer::Response::json("{}"));
        const QUrl url = query.applyTo(server.url(QStringLiteral("/q")));
        QCOMPARE(url.toEncoded(), server.url(QStringLiteral("/q")).toEncoded() + '?' + query.encoded());
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QTRY_VERIFY(reply->isFinished());
        reply->deleteLater();
        const auto items = QUrlQuery(server.requests().value(0).query).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[1], std::pair(QStringLiteral("q"), QStringLiteral("a+b&c=d e")));
        QCOMPARE(items[2].second, QStringLiteral("風の手紙 ਪੰਜਾਬੀ"));
        QCOMPARE(items[3], std::pair(QStringLiteral("k&y"), QStringLiteral("#%")));
    }

    void pathSegments_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << "D7KyD" << QByteArray("D7KyD");
        QTest::newRow("slash query fragment") << "a/b?c#d" << QByteArray("a%2Fb%3Fc%23d");
        QTest::newRow("blank and plus") << "a b+c" << QByteArray("a%20b%2Bc");
        QTest::newRow("dots inside stay") << "a..b" << QByteArray("a..b");
        QTest::newRow("dot step") << ".." << QByteArray("%2E%2E");
    }

    void pathSegments()
    {
        QFETCH(QString, segment);
        QFETCH(QByteArray, encoded);
        QCOMPARE(QueryBuilder::encodePathSegment(segment), encoded);
    }
};

QTEST_GUILESS_MAIN(EndpointsTest)
#include "endpoints_test.moc"
