#include "account/security/breached_password_check.h"
#include "support/manual_clock.h"

#include "support/fakes/breach/fake_range_service.h"
#include "support/stall_server.h"
#include "support/task_probe.h"

#include <QTcpServer>
#include <QTest>

namespace {

const QString Breached = QStringLiteral("P@ssw0rd");
const QString Leaked = QStringLiteral("This password has shown up in data leaks");

// Lets the sockets work and moves the clock half a second at a time until the probe is done.
template<typename T>
void driveUntilDone(ManualClock &clock, const std::shared_ptr<TaskProbe<T>> &probe)
{
    QTest::qWait(50);
    for (int step = 0; step < 100 && !probe->done; ++step) {
        clock.advance(500);
        QTest::qWait(5);
    }
}

QCoro::Task<std::optional<qint64>> counted(std::optional<qint64> count)
{
    co_return count;
}

QCoro::Task<std::optional<qint64>> failing()
{
    throw std::runtime_error("no route to host");
    co_return std::nullopt;
}

} // namespace

class BreachedPasswordCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheFivePrefixCharactersLeave()
    {
        FakeRangeService service;
        service.addPassword(Breached, 52256179);
        ManualClock clock;
        const auto probe = startProbe(BreachedPasswordCheck::breachCount(Breached, service.baseUrl(), clock));
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->value, std::optional<std::optional<qint64>>(52256179));

        const QString digest = FakeRangeService::sha1Hex(Breached);
        QCOMPARE(service.requestedPrefixes(), QStringList{digest.left(5)});
        const QList<FakeServer::Request> requests = service.server().requests();
        QCOMPARE(requests.size(), 1);
        const FakeServer::Request &request = requests.first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/range/") + digest.left(5));
        QVERIFY(request.query.isEmpty());
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("Add-Padding"), QByteArray("true"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Tallowen"));
        // Nothing else of the digest or the password is anywhere in the request.
        QByteArray everything = request.path.toUtf8() + request.query.toUtf8() + request.body;
        for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
            everything += it.key() + it.value();
        for (const QString &secret : {digest.mid(5, 8), digest.mid(20, 8), Breached})
            QVERIFY2(!everything.toUpper().contains(secret.toUpper().toUtf8()), qPrintable(secret));
    }

    void paddedAnswersAreRead()
    {
        FakeRangeService service;
        service.addPassword(Breached, 3);
        service.addPassword(QStringLiteral("only padding here 1"), 0);
        ManualClock clock;
        const auto seen = startProbe(BreachedPasswordCheck::breachCount(Breached, service.baseUrl(), clock));
        const auto padding =
            startProbe(BreachedPasswordCheck::breachCount(QStringLiteral("only padding here 1"), service.baseUrl(), clock));
        const auto unknown =
            startProbe(BreachedPasswordCheck::breachCount(QStringLiteral("never seen 9x"), service.baseUrl(), clock));
        QTRY_VERIFY(seen->done && padding->done && unknown->done);
        QCOMPARE(*seen->value, std::optional<qint64>(3));
        QCOMPARE(*padding->value, std::optional<qint64>(0));
        QCOMPARE(*unknown->value, std::optional<qint64>(0));
    }

    void rangeLines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVariant>("count");
        const QByteArray suffix = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";
        QTest::newRow("CRLF lines") << "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n" + suffix + ":3861493\r\n" << QVariant(3861493);
        QTest::newRow("LF lines") << "00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2\n" + suffix + ":12\n" << QVariant(12);
        QTest::newRow("CR lines") << "00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2\r" + suffix + ":12" << QVariant(12);
        QTest::newRow("padding entry") << suffix + ":0\r\n" << QVariant(0);
        QTest::newRow("blanks around the count") << suffix + ": 42 \r\n" << QVariant(42);
        QTest::newRow("count not a number") << suffix + ":many\r\n" << QVariant(0);
        QTest::newRow("first match wins") << suffix + ":5\r\n" + suffix + ":9" << QVariant(5);
        QTest::newRow("not listed") << QByteArray("00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2\r\n") << QVariant(0);
        QTest::newRow("lines without a suffix") << ":7\r\n" + suffix + "\r\n\r\n" + suffix + ":8" << QVariant(8);
        QTest::newRow("lower-case suffix is another") << suffix.toLower() + ":4" << QVariant(0);
        QTest::newRow("empty") << QByteArray() << QVariant(0);
        QTest::newRow("not UTF-8") << suffix + ":1\r\n\xff\xfe" << QVariant();
    }

    void rangeLines()
    {
        QFETCH(QByteArray, body);
        QFETCH(QVariant, count);
        const std::optional<qint64> expected = count.isValid() ? std::optional<qint64>(count.toLongLong()) : std::nullopt;
        QCOMPARE(BreachedPasswordCheck::countInRange(body, QStringLiteral("1E4C9B93F3F0682250B6CF8331B7EE68FD8")), expected);
    }

    void rangeKeySplitsTheDigest()
    {
        const BreachedPasswordCheck::RangeKey key = BreachedPasswordCheck::rangeKey(QStringLiteral("password"));
        QCOMPARE(key.prefix, QStringLiteral("5BAA6"));
        QCOMPARE(key.suffix, QStringLiteral("1E4C9B93F3F0682250B6CF8331B7EE68FD8"));
    }

    // Whatever goes wrong, the answer is "don't know" and never a warning or a hang.
    void failuresGiveNoCount()
    {
        ManualClock clock;
        FakeRangeService refusing;
        refusing.addPassword(Breached, 10);
        refusing.setStatus(503);
        StallServer silent(StallServer::Mode::NeverAnswer);
        StallServer cut(StallServer::Mode::CutBody);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        QUrl closedUrl(QStringLiteral("http://127.0.0.1/"));
        closedUrl.setPort(closed.serverPort());
        closed.close();

        for (const QUrl &base : {refusing.baseUrl(), silent.url(), cut.url(), closedUrl}) {
            const auto probe = startProbe(BreachedPasswordCheck::breachCount(Breached, base, clock));
            driveUntilDone(clock, probe);
            QVERIFY2(probe->done, qPrintable(base.toString()));
            QVERIFY(!probe->error);
            QCOMPARE(*probe->value, std::optional<qint64>());
        }
        QTRY_COMPARE(silent.openConnections(), 0);
    }

    void messages_data()
    {
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QVariant() << QString();
        QTest::newRow("never") << QVariant(0) << QString();
        QTest::newRow("once") << QVariant(1) << Leaked + QStringLiteral(". Choose another.");
        QTest::newRow("twice") << QVariant(2) << Leaked + QStringLiteral(" 2 times. Choose another.");
        QTest::newRow("thousands") << QVariant(1500) << Leaked + QStringLiteral(" 1 thousand times. Choose another.");
        QTest::newRow("millions") << QVariant(52256179) << Leaked + QStringLiteral(" 52 million times. Choose another.");
    }

    void messages()
    {
        QFETCH(QVariant, count);
        QFETCH(QString, message);
        const std::optional<qint64> value = count.isValid() ? std::optional<qint64>(count.toLongLong()) : std::nullopt;
        QCOMPARE(BreachedPasswordCheck::messageForCount(value).value_or(QString()), message);

        ManualClock clock;
        BreachedPasswordCheck check(clock);
        check.setCountFunction([value](QString) { return counted(value); });
        QCOMPARE(QCoro::waitFor(check.breachedPasswordMessage(Breached)).value_or(QString()), message);
    }

    void aThrowingLookupGivesNoWarning()
    {
        ManualClock clock;
        BreachedPasswordCheck check(clock);
        check.setCountFunction([](QString) { return failing(); });
        QCOMPARE(QCoro::waitFor(check.breachedPasswordMessage(Breached)), std::optional<QString>());
    }

    void theDefaultLookupUsesTheServiceAddress()
    {
        FakeRangeService service;
        service.addPassword(Breached, 2);
        service.exportEnvironment();
        ManualClock clock;
        BreachedPasswordCheck check(clock);
        const auto probe = startProbe(check.breachedPasswordMessage(Breached));
        QTRY_VERIFY(probe->done);
        QCOMPARE(*probe->value, std::optional<QString>(Leaked + QStringLiteral(" 2 times. Choose another.")));
        qunsetenv("TALLOWEN_BREACH_URL");
    }
};

QTEST_GUILESS_MAIN(BreachedPasswordCheckTest)
#include "breached_password_check_test.moc"
