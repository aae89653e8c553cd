/*
 * Calls the window's pickCover method through a connected pair of messenger endpoints, while a
 * fake portal on its own session bus connection plays the desktop. The window's OpenFile call
 * reaches the fake, whose later Response signal decides whether the reply is null, JPEG bytes or
 * an error. The tests share one fake, and init() resets only part of it, so a test sets
 * responseCode itself before an answer goes out. Window and fake live in the same thread, so a
 * test has to wait by running the event loop, not by blocking.
 */
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "host/main_window.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using MethodCodec::Reply;

// The desktop portal's file chooser, on its own bus connection: it records each request and
// answers it the way the test says.
class FakeFileChooser : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    explicit FakeFileChooser(QDBusConnection bus)
        : m_bus(bus)
    {
    }

    // In the portal's protocol 0 means the user chose and 1 means the user cancelled.
    uint responseCode = 1;
    QStringList uris;
    // While true, OpenFile sends no answer by itself and the test calls answer() when it wants
    // one.
    bool holdAnswer = false;
    QStringList titles;
    QVariantMap lastOptions;
    QString lastRequest;

    void answer()
    {
        // Emitted from the request's own path over the connection that owns the portal's name, so
        // the bus stamps it with the portal as sender.
        QDBusMessage response = QDBusMessage::createSignal(lastRequest, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        response << responseCode << QVariantMap{{QStringLiteral("uris"), uris}};
        m_bus.send(response);
    }

public Q_SLOTS:
    // Qt fills the trailing QDBusMessage with the incoming call; it is not part of the D-Bus
    // signature, and it is what gives access to the caller's bus name.
    QDBusObjectPath OpenFile(const QString & /*parentWindow*/, const QString &title, const QVariantMap &options,
                             const QDBusMessage &message)
    {
        titles << title;
        lastOptions = options;
        // Follows the portal's rule for request paths: caller ":1.42" with handle_token "t" gives
        // ".../request/1_42/t". A caller can work this path out beforehand and listen on it before
        // it calls, so the answer cannot slip past.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        lastRequest = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        // The answer comes when the user is done, after this call has returned.
        if (!holdAnswer)
            QTimer::singleShot(0, this, &FakeFileChooser::answer);
        return QDBusObjectPath(lastRequest);
    }

private:
    QDBusConnection m_bus;
};

class CoverPickerTest : public QObject
{
    Q_OBJECT

    QDBusConnection m_portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    std::unique_ptr<FakeFileChooser> m_chooser;
    QTemporaryDir m_dir;

    // A new window with the app's end of its channel. The endpoints are declared first so that
    // they are destroyed last, after the window and channel attached to them.
    struct Harness {
        MessengerEndpoint hostEnd;
        MessengerEndpoint appEnd;
        MainWindow window;
        std::unique_ptr<MethodChannel> app;

        Harness()
        {
            MessengerEndpoint::connectPair(hostEnd, appEnd);
            window.attachChannel(hostEnd);
            app = std::make_unique<MethodChannel>(appEnd, WindowChannelName);
        }

        std::optional<Reply> pickCover(const QVariant &title)
        {
            // Shared with the callback, so a reply that comes after the wait has given up still
            // writes to live memory. The wait runs the event loop for at least ten seconds (1000
            // turns of 10 ms) before it returns an empty optional.
            auto reply = std::make_shared<std::optional<Reply>>();
            app->invokeMethod(QStringLiteral("pickCover"), title, [reply](const Reply &r) { *reply = r; });
            for (int i = 0; i < 1000 && !*reply; ++i)
                QTest::qWait(10);
            return *reply;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests, so none of them runs with a null
        // m_chooser.
        if (!m_portalBus.isConnected())
            QSKIP("no session bus; scripts/test provides one");
        m_chooser = std::make_unique<FakeFileChooser>(m_portalBus);
        // The object is exported before the name is claimed, so whoever sees the name also finds
        // the object.
        QVERIFY(m_portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_chooser.get(),
                                           QDBusConnection::ExportAllSlots));
        // Fails if another process already owns the name, so the bus must not have a real portal
        // running.
        QVERIFY(m_portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void init()
    {
        // responseCode, lastOptions and lastRequest keep their values from the test before.
        m_chooser->titles.clear();
        m_chooser->uris.clear();
        m_chooser->holdAnswer = false;
    }

    void cancellingRepliesNull_data()
    {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QString>("shown");
        // A missing, empty or non-text title falls back to the default; only a real text is shown
        // as given.
        QTest::newRow("no title") << QVariant() << "Choose a photo";
        QTest::newRow("empty title") << QVariant(QString()) << "Choose a photo";
        QTest::newRow("not a text") << QVariant(qint64(7)) << "Choose a photo";
        QTest::newRow("own title") << QVariant(QStringLiteral("Choose your profile picture")) << "Choose your profile picture";
    }

    void cancellingRepliesNull()
    {
        QFETCH(QVariant, title);
        QFETCH(QString, shown);
        m_chooser->responseCode = 1;
        Harness harness;
        const auto reply = harness.pickCover(title);
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Success);
        // Cancelling is a success without a value, which the app can tell apart from a failure.
        QVERIFY(!reply->result.isValid());
        QCOMPARE(m_chooser->titles, QStringList{shown});
        QCOMPARE(m_chooser->lastOptions.value(QStringLiteral("accept_label")), QVariant(QStringLiteral("Use this photo")));
    }

    void aChosenPictureComesBackAsJpeg()
    {
        QImage picture(500, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        const QString path = m_dir.filePath(QStringLiteral("chosen photo.png"));
        QVERIFY(picture.save(path));
        m_chooser->responseCode = 0;
        m_chooser->uris = {QUrl::fromLocalFile(path).toString()};

        Harness harness;
        const auto reply = harness.pickCover(QStringLiteral("Choose a cover for the playlist"));
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Success);
        // The 500 by 300 picture comes back as a square with the length of its shorter side, 300.
        QCOMPARE(QImage::fromData(reply->result.toByteArray(), "jpeg").size(), QSize(300, 300));
    }

    void aChosenFileThatIsNoPictureGivesTheCoverError()
    {
        const QString path = m_dir.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("words");
        // Closing writes out the buffered text before the window opens the file.
        file.close();
        m_chooser->responseCode = 0;
        m_chooser->uris = {QUrl::fromLocalFile(path).toString()};

        Harness harness;
        const auto reply = harness.pickCover({});
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Error);
        QCOMPARE(reply->errorCode, QStringLiteral("cover"));
        QCOMPARE(reply->errorMessage, QStringLiteral("That file isn't a picture Tallowen can open."));
    }

    void onlyThePortalsOwnAnswerCounts()
    {
        QImage picture(50, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("planted.png"));
        QVERIFY(picture.save(path));
        // Keeps the real request open, so the only Response on the bus for now is the one sent
        // below.
        m_chooser->holdAnswer = true;

        Harness harness;
        auto reply = std::make_shared<std::optional<Reply>>();
        harness.app->invokeMethod(QStringLiteral("pickCover"), {}, [reply](const Reply &r) { *reply = r; });
        // lastRequest may still hold an earlier test's path; titles, cleared by init(), shows that
        // this test's call has arrived.
        QTRY_VERIFY(!m_chooser->lastRequest.isEmpty() && m_chooser->titles.size() == 1);

        // Another program on the bus claims the user chose a file.
        QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
        // Path, interface and signal name match the real answer, and the file is a readable
        // picture, so the sender is what must make the window ignore it.
        QDBusMessage spoof = QDBusMessage::createSignal(m_chooser->lastRequest, QStringLiteral("org.freedesktop.portal.Request"),
                                                        QStringLiteral("Response"));
        spoof << uint(0) << QVariantMap{{QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(path).toString()}}};
        QVERIFY(intruder.send(spoof));
        // Gives the signal time to arrive; checking at once would pass even if the window accepted
        // it.
        QTest::qWait(200);
        QVERIFY(!*reply);

        // The portal's own answer: cancelled.
        m_chooser->responseCode = 1;
        // Shows that the request outlived the false answer and still takes the real one, with no
        // picture carried over.
        m_chooser->answer();
        QTRY_VERIFY(reply->has_value());
        QCOMPARE((*reply)->kind, Reply::Kind::Success);
        QVERIFY(!(*reply)->result.isValid());
        // Qt holds a named connection open until it is disconnected by name, even after the local
        // object is gone.
        QDBusConnection::disconnectFromBus(intruder.name());
    }
};

QTEST_MAIN(CoverPickerTest)
#include "cover_picker_test.moc"
