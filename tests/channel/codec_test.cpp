#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "channel/method_codec.h"

#include <QTest>

#include <limits>

using namespace MethodCodec;

class CodecTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("zero") << QVariant(qint64(0));
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("double") << QVariant(-1234.5678e-9);
        QTest::newRow("empty string") << QVariant(QString());
        QTest::newRow("unicode string") << QVariant(QStringLiteral("Björk – Jóga ♫ 日本"));
        QTest::newRow("bytes with NUL") << QVariant(QByteArray("\x00\xff\x10jpeg", 8));
        QTest::newRow("empty list") << QVariant(QVariantList{});
        QTest::newRow("mixed list") << QVariant(QVariantList{qint64(1), QStringLiteral("two"), 3.5, QVariant(), false});
        QVariantMap media{{QStringLiteral("song"), true},
                          {QStringLiteral("playing"), false},
                          {QStringLiteral("title"), QStringLiteral("Song")},
                          {QStringLiteral("art"), QString()}};
        QTest::newRow("media map") << QVariant(media);
        QVariantMap nested{{QStringLiteral("list"), QVariantList{media, QVariantList{QByteArray("x")}}},
                           {QStringLiteral("map"), QVariantMap{{QStringLiteral("deep"), QVariantMap{{QStringLiteral("n"), qint64(-7)}}}}}};
        QTest::newRow("nested maps") << QVariant(nested);
    }

    void roundTrip()
    {
        QFETCH(QVariant, value);
        const auto decoded = decodeValue(encodeValue(value));
        QVERIFY(decoded.has_value());
        QCOMPARE(*decoded, value);
        QCOMPARE(decoded->typeId(), value.typeId());
    }

    void smallIntegersWidenToInt64()
    {
        const auto decoded = decodeValue(encodeValue(QVariant(int(42))));
        QVERIFY(decoded);
        QCOMPARE(decoded->typeId(), QMetaType::LongLong);
        QCOMPARE(decoded->toLongLong(), 42);
    }

    void layoutIsLittleEndianWithOneTagByte()
    {
        QCOMPARE(encodeValue(QVariant(qint64(0x0102))), QByteArray("\x03\x02\x01\x00\x00\x00\x00\x00\x00", 9));
        QCOMPARE(encodeValue(QVariant(QStringLiteral("ab"))), QByteArray("\x05\x02\x00\x00\x00" "ab", 7));
        QCOMPARE(encodeValue(QVariant()), QByteArray("\x00", 1));
    }

    void hostileBytesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown tag") << QByteArray("\x63", 1);
        QTest::newRow("truncated int") << QByteArray("\x03\x01\x02", 3);
        QTest::newRow("truncated double") << QByteArray("\x04\x00\x00\x00", 4);
        QTest::newRow("string longer than message") << QByteArray("\x05\xff\xff\xff\xff" "ab", 7);
        QTest::newRow("bytes size past end") << QByteArray("\x06\x10\x00\x00\x00" "abc", 8);
        QTest::newRow("list count of four billion") << QByteArray("\x07\xff\xff\xff\xff\x00", 6);
        QTest::newRow("list missing items") << QByteArray("\x07\x03\x00\x00\x00\x00\x00", 7);
        QTest::newRow("map key not a string") << QByteArray("\x08\x01\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15);
        QTest::newRow("map huge count") << QByteArray("\x08\xff\xff\xff\x7f", 5);
        QTest::newRow("trailing bytes") << QByteArray("\x00\x00\x00", 3);
        QByteArray deep;
        for (int i = 0; i < 100000; ++i)
            deep.append("\x07\x01\x00\x00\x00", 5);
        deep.append('\x00');
        QTest::newRow("nesting deeper than the bound") << deep;
    }

    void hostileBytesAreRejected()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!decodeValue(bytes).has_value());
        QVERIFY(!decodeMethodCall(bytes).has_value());
        QVERIFY(!decodeReply(bytes).has_value());
    }

    void everyTruncationOfAValidMessageFails()
    {
        const QVariantMap value{{QStringLiteral("k"), QVariantList{qint64(1), QStringLiteral("text"), QByteArray("bb")}}};
        const QByteArray whole = encodeMethodCall({QStringLiteral("media"), value});
        QVERIFY(decodeMethodCall(whole));
        for (int length = 0; length < whole.size(); ++length)
            QVERIFY2(!decodeMethodCall(whole.left(length)), qPrintable(QString::number(length)));
    }

    void repliesRoundTrip()
    {
        const auto success = decodeReply(encodeReply(Reply::success(QVariant(true))));
        QVERIFY(success);
        QCOMPARE(success->kind, Reply::Kind::Success);
        QCOMPARE(success->result, QVariant(true));

        const auto error = decodeReply(encodeReply(Reply::error(QStringLiteral("cover"), QStringLiteral("That file isn't a picture."),
                                                                QVariantMap{{QStringLiteral("path"), QStringLiteral("/x")}})));
        QVERIFY(error);
        QCOMPARE(error->kind, Reply::Kind::Error);
        QCOMPARE(error->errorCode, QStringLiteral("cover"));
        QCOMPARE(error->errorMessage, QStringLiteral("That file isn't a picture."));
        QCOMPARE(error->errorDetails.toMap().value(QStringLiteral("path")).toString(), QStringLiteral("/x"));

        const auto missing = decodeReply(encodeReply(Reply::notImplemented()));
        QVERIFY(missing);
        QCOMPARE(missing->kind, Reply::Kind::NotImplemented);
    }

    void channelAnswersEveryCall()
    {
        MessengerEndpoint host;
        MessengerEndpoint app;
        MessengerEndpoint::connectPair(host, app);
        MethodChannel hostSide(host, WindowChannelName);
        MethodChannel appSide(app, WindowChannelName);

        MethodResult kept([](const QByteArray &) {});
        hostSide.setMethodCallHandler([&kept](const MethodCodec::MethodCall &call, const MethodResult &result) {
            if (call.method == QLatin1String("echo"))
                result.success(call.arguments);
            else if (call.method == QLatin1String("later"))
                kept = result; // answered after the handler returns
            else if (call.method == QLatin1String("dropped"))
                return;        // never answered by the handler
            else
                result.notImplemented();
        });

        QList<Reply> replies;
        const auto collect = [&replies](const Reply &reply) { replies.append(reply); };
        appSide.invokeMethod(QStringLiteral("echo"), QVariantMap{{QStringLiteral("a"), qint64(1)}}, collect);
        appSide.invokeMethod(QStringLiteral("Echo"), {}, collect);
        appSide.invokeMethod(QStringLiteral("dropped"), {}, collect);
        appSide.invokeMethod(QStringLiteral("later"), {}, collect);
        QCOMPARE(replies.size(), 3);
        kept.success(QStringLiteral("done"));
        kept.success(QStringLiteral("twice")); // a second answer is ignored
        QCOMPARE(replies.size(), 4);

        QCOMPARE(replies[0].kind, Reply::Kind::Success);
        QCOMPARE(replies[0].result.toMap().value(QStringLiteral("a")).toLongLong(), 1);
        QCOMPARE(replies[1].kind, Reply::Kind::NotImplemented);
        QCOMPARE(replies[2].kind, Reply::Kind::Error);
        QCOMPARE(replies[3].result.toString(), QStringLiteral("done"));
    }

    void malformedCallGetsAnError()
    {
        MessengerEndpoint host;
        MessengerEndpoint app;
        MessengerEndpoint::connectPair(host, app);
        MethodChannel hostSide(host, WindowChannelName);
        bool handlerRan = false;
        hostSide.setMethodCallHandler([&](const MethodCodec::MethodCall &, const MethodResult &) { handlerRan = true; });

        QByteArray answer;
        app.send(WindowChannelName, QByteArray("\x05\xff\xff", 3), [&](const QByteArray &reply) { answer = reply; });
        QVERIFY(!handlerRan);
        const auto reply = decodeReply(answer);
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Error);
    }

    void unknownChannelIsAnsweredNotImplemented()
    {
        MessengerEndpoint host;
        MessengerEndpoint app;
        MessengerEndpoint::connectPair(host, app);
        MethodChannel appSide(app, QStringLiteral("tallowen/nobody"));
        std::optional<Reply> reply;
        appSide.invokeMethod(QStringLiteral("x"), {}, [&](const Reply &r) { reply = r; });
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::NotImplemented);
    }
};

QTEST_GUILESS_MAIN(CodecTest)
#include "codec_test.moc"
