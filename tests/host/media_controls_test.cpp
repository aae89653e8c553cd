/*
 * Checks the media controls from both sides: the app's reports go in over the window channel, and
 * a second bus connection reads the properties and signals a desktop would see. Presses travel the
 * other way, from a separate command-line client over the bus to the window and on to the app as
 * "mediaButton" calls. The controls live in the test process itself, so the event loop has to keep
 * running while a property is read or a button pressed. Each Harness registers its own service
 * name, which keeps tests from getting in each other's way on the shared bus.
 */
#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "host/main_window.h"
#include "platform/media/media_controls.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using MethodCodec::Reply;

namespace {

// The interface names are fixed by the MPRIS and D-Bus specifications; a desktop finds players by
// exactly these.
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The process id separates test programs running at the same time, the counter the harnesses
// within one. Process 1234 gets names ending in instance1234_1, then instance1234_2.
QString nextServiceName()
{
    static int count = 0;
    return QStringLiteral("org.mpris.MediaPlayer2.tallowen.instance%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

} // namespace

// Counts the PropertiesChanged signals a desktop would see.
class ChangeListener : public QObject
{
    Q_OBJECT
public:
    // One map per signal, holding just the properties that signal named, in order of arrival.
    QList<QVariantMap> changes;

public Q_SLOTS:
    // Connected by its signature as text, so the parameter types must keep matching both the SLOT
    // string in Harness and the signal's own arguments.
    void onChanged(const QString &interface, const QVariantMap &changed, const QStringList & /*invalidated*/)
    {
        // The signal is shared by all interfaces of the object, so the argument tells which one
        // changed.
        if (interface == PlayerInterface)
            changes.append(changed);
    }
};

// The host's media controls on the test session's bus, driven through the window channel as the
// app drives them, and read and pressed from a second bus connection as a desktop would.
class MediaControlsTest : public QObject
{
    Q_OBJECT

    struct Harness {
        // Stays first: members are initialised in the order they are declared, and the desktop
        // connection below builds its name from this one.
        QString service = nextServiceName();
        MessengerEndpoint hostEnd;
        MessengerEndpoint appEnd;
        MainWindow window;
        std::unique_ptr<MethodChannel> app;
        QStringList buttons;
        // A named connection is separate from sessionBus(), so reads and signals really cross the
        // bus as they would for another program.
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop-") + service);
        ChangeListener listener;

        Harness()
        {
            MessengerEndpoint::connectPair(hostEnd, appEnd);
            window.attachChannel(hostEnd);
            // The controls are handed to the window, which from then on feeds them from the app's
            // "media" reports.
            window.setMediaControls(MediaControls::attach(QDBusConnection::sessionBus(), service));
            app = std::make_unique<MethodChannel>(appEnd, WindowChannelName);
            app->setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
                if (call.method == QLatin1String("mediaButton"))
                    buttons << call.arguments.toString();
                result.success();
            });
            // Subscribed before any report is sent, so the first change is counted too.
            desktop.connect(service, MediaControls::ObjectPath, PropertiesInterface, QStringLiteral("PropertiesChanged"),
                            &listener, SLOT(onChanged(QString, QVariantMap, QStringList)));
        }

        // Qt keeps a named connection open until it is told to drop it, so each harness has to
        // close its own.
        ~Harness() { QDBusConnection::disconnectFromBus(desktop.name()); }

        Reply media(bool song, bool playing, const QString &title, const QString &artist, const QString &art)
        {
            std::optional<Reply> reply;
            app->invokeMethod(QStringLiteral("media"),
                              QVariantMap{{"song", song}, {"playing", playing}, {"title", title}, {"artist", artist}, {"art", art}},
                              [&](const Reply &r) { reply = r; });
            // The reply is expected before invokeMethod returns. If there is none, an error reply
            // takes its place and a comparison with Success fails.
            return reply.value_or(Reply::error(QStringLiteral("none"), QString()));
        }

        // Properties.Get from the desktop's connection; the event loop runs meanwhile, so the
        // controls in this process can answer.
        QVariant property(const QString &interface, const QString &name)
        {
            QDBusMessage get = QDBusMessage::createMethodCall(service, MediaControls::ObjectPath, PropertiesInterface, QStringLiteral("Get"));
            get << interface << name;
            const QDBusMessage reply = desktop.call(get, QDBus::BlockWithGui, 5000);
            // A refused or timed-out read gives an invalid QVariant, which matches none of the
            // expected values.
            if (reply.type() != QDBusMessage::ReplyMessage)
                return {};
            // Get wraps its answer in a D-Bus variant, so the value has to be unwrapped once
            // before it can be compared.
            return reply.arguments().value(0).value<QDBusVariant>().variant();
        }

        QVariantMap metadata()
        {
            const QVariant value = property(PlayerInterface, QStringLiteral("Metadata"));
            // A map inside a variant arrives still packed as a QDBusArgument, and a plain toMap()
            // would not unpack it.
            return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        }

        // A desktop's press, sent by the stock command-line client.
        bool press(const QString &method)
        {
            QProcess send;
            // With --print-reply the client waits for the answer and exits with an error code if
            // the call is refused; without it, the exit code would say nothing about the call.
            send.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                     QStringLiteral("--dest=") + service, MediaControls::ObjectPath,
                                                     PlayerInterface + QLatin1Char('.') + method});
            // Waiting with waitForFinished would block the event loop that has to answer this very
            // call. The loop allows 500 rounds of 10 ms, about five seconds.
            for (int i = 0; i < 500 && send.state() != QProcess::NotRunning; ++i)
                QTest::qWait(10);
            // A client still running after that counts as a failed press.
            return send.state() == QProcess::NotRunning && send.exitStatus() == QProcess::NormalExit && send.exitCode() == 0;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every test in the class, so a machine without a session bus reports
        // no false failures.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus; scripts/test provides one");
    }

    void showsWhoItIs()
    {
        Harness harness;
        // Makes sure the controls were attached; otherwise the reads below would fail for a less
        // obvious reason.
        QVERIFY(harness.window.mediaControls());
        QCOMPARE(harness.property(RootInterface, QStringLiteral("Identity")), QVariant(QStringLiteral("Tallowen")));
        QCOMPARE(harness.property(RootInterface, QStringLiteral("DesktopEntry")), QVariant(QStringLiteral("tallowen")));
        // Nothing is playing until the app says so.
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("PlaybackStatus")), QVariant(QStringLiteral("Stopped")));
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("CanPlay")), QVariant(false));
    }

    void showsTheSongTheAppReports()
    {
        Harness harness;
        QCOMPARE(harness.media(true, true, "Night Drive", "The Lanterns", "https://img.example/cover.jpg").kind, Reply::Kind::Success);
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("PlaybackStatus")), QVariant(QStringLiteral("Playing")));
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("CanGoNext")), QVariant(true));
        const QVariantMap metadata = harness.metadata();
        QCOMPARE(metadata.value("xesam:title"), QVariant(QStringLiteral("Night Drive")));
        // MPRIS holds artists as a list, so the single name arrives as a list of one.
        QCOMPARE(metadata.value("xesam:artist").toStringList(), QStringList{"The Lanterns"});
        QCOMPARE(metadata.value("mpris:artUrl"), QVariant(QStringLiteral("https://img.example/cover.jpg")));
        // The track id is a D-Bus object path and not a text, so it has to be taken out as that
        // type.
        const QString track = metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
        QVERIFY2(track.startsWith(QStringLiteral("/org/mpris/MediaPlayer2/tallowen/track/")), qPrintable(track));

        // The signal takes its own way over the bus and may come after the property can already be
        // read.
        QTRY_VERIFY(!harness.listener.changes.isEmpty());
        QCOMPARE(harness.listener.changes.last().value("PlaybackStatus"), QVariant(QStringLiteral("Playing")));

        // Another song, another track id.
        harness.media(true, false, "Second", "The Lanterns", "https://img.example/cover.jpg");
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("PlaybackStatus")), QVariant(QStringLiteral("Paused")));
        QVERIFY(harness.metadata().value("mpris:trackid").value<QDBusObjectPath>().path() != track);

        // The taskbar state follows the same report.
        QCOMPARE(harness.window.taskbarButtons().hasSong(), true);
        QCOMPARE(harness.window.taskbarButtons().isPlaying(), false);
    }

    void everyChangeIsAnnouncedOnce()
    {
        Harness harness;
        harness.media(true, true, "A", "B", "https://img.example/a.jpg");
        // One report changes several properties at once, but they go out together in one signal.
        QTRY_COMPARE(harness.listener.changes.size(), 1);
        // Repeating the same report must send nothing. If it did, the count after the next line
        // would be 3 instead of 2.
        harness.media(true, true, "A", "B", "https://img.example/a.jpg");
        harness.media(true, false, "A", "B", "https://img.example/a.jpg");
        QTRY_COMPARE(harness.listener.changes.size(), 2);
        // Only the status differs between the two reports, so the song's data and the unchanged
        // abilities are left out.
        QCOMPARE(harness.listener.changes[1].keys(), QStringList{"PlaybackStatus"});
    }

    void onlyWebPicturesReachTheDesktop_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://img.example/a.jpg" << true;
        QTest::newRow("http") << "http://img.example/a.jpg" << true;
        // The desktop would open such an address itself, so paths on this machine are kept from
        // it.
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("plain path") << "/home/someone/a.jpg" << false;
        QTest::newRow("other scheme") << "smb://server/share/a.jpg" << false;
        // The scheme alone is not enough: between the second and third slash there is no host
        // name.
        QTest::newRow("no host") << "https:///a.jpg" << false;
    }

    void onlyWebPicturesReachTheDesktop()
    {
        QFETCH(QString, art);
        QFETCH(bool, shown);
        Harness harness;
        harness.media(true, true, "Title", "Artist", art);
        const QVariantMap metadata = harness.metadata();
        // The title and artist change whatever becomes of the picture.
        QCOMPARE(metadata.value("xesam:title"), QVariant(QStringLiteral("Title")));
        // A refused picture leaves the key out altogether instead of sending it with an empty
        // value.
        QCOMPARE(metadata.contains("mpris:artUrl"), shown);
    }

    void noSongIsStopped()
    {
        Harness harness;
        harness.media(true, true, "A", "B", "");
        // The title and artist are still sent along; "song" being false has to outweigh them.
        harness.media(false, false, "A", "B", "");
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("PlaybackStatus")), QVariant(QStringLiteral("Stopped")));
        QCOMPARE(harness.property(PlayerInterface, QStringLiteral("CanPlay")), QVariant(false));
        const QVariantMap metadata = harness.metadata();
        // Even without a song the track id stays in the metadata, pointing to a path reserved for
        // "no track", while the title disappears.
        QCOMPARE(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(), MediaControls::NoTrackPath);
        QVERIFY(!metadata.contains("xesam:title"));
    }

    void desktopButtonsReachTheApp()
    {
        Harness harness;
        harness.media(true, true, "A", "B", "");
        // PlayPause is turned into "pause" or "play" according to the last report: "pause" here,
        // and "play" after the report further down says the song is paused.
        QVERIFY(harness.press(QStringLiteral("PlayPause")));
        QVERIFY(harness.press(QStringLiteral("Stop")));
        QVERIFY(harness.press(QStringLiteral("Next")));
        QVERIFY(harness.press(QStringLiteral("Previous")));
        harness.media(true, false, "A", "B", "");
        QVERIFY(harness.press(QStringLiteral("PlayPause")));
        // Play and Pause are passed on by name whatever the state, so Pause arrives even though
        // the song is already paused.
        QVERIFY(harness.press(QStringLiteral("Play")));
        QVERIFY(harness.press(QStringLiteral("Pause")));
        // Each press ends before the next begins, so the order of the list is the order of the
        // presses.
        QCOMPARE(harness.buttons, (QStringList{"pause", "stop", "next", "previous", "play", "play", "pause"}));
    }

    void aTakenNameTurnsTheFeatureOff()
    {
        const QString service = nextServiceName();
        // The name must be held by another connection, since the bus does not refuse a name to the
        // connection that already owns it.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other-player"));
        QVERIFY(other.registerService(service));
        QVERIFY(!MediaControls::attach(QDBusConnection::sessionBus(), service));
        QDBusConnection::disconnectFromBus(other.name());

        // Without controls the window still answers "media".
        MessengerEndpoint hostEnd;
        MessengerEndpoint appEnd;
        MessengerEndpoint::connectPair(hostEnd, appEnd);
        MainWindow window;
        window.attachChannel(hostEnd);
        MethodChannel app(appEnd, WindowChannelName);
        std::optional<Reply> reply;
        app.invokeMethod(QStringLiteral("media"), QVariantMap{{"song", true}, {"playing", true}}, [&](const Reply &r) { reply = r; });
        QVERIFY(reply);
        QCOMPARE(reply->kind, Reply::Kind::Success);
        QVERIFY(!reply->result.isValid());
        // The taskbar state is fed by the same report but does not depend on the controls being
        // there.
        QCOMPARE(window.taskbarButtons().isPlaying(), true);
    }

    void noBusTurnsTheFeatureOff()
    {
        // A QDBusConnection made from a name that was never connected is a valid object without a
        // bus behind it, so attach has to notice this itself and give back nothing.
        QVERIFY(!MediaControls::attach(QDBusConnection(QStringLiteral("never-connected"))));
    }
};

QTEST_MAIN(MediaControlsTest)
#include "media_controls_test.moc"
