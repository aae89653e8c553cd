// The media session of the running app: the host's window with its MPRIS service on the test
// session's bus, and the real app composed over the fake Audius service behind the window channel,
// as the two programs meet when the host loads the app module. The desktop's side is a second bus
// connection, as a panel applet or the media keys' daemon would be.

#include "account/security/security_state.h"
#include "app/startup/app_composition.h"
#include "app/startup/app_runtime.h"
#include "app/store/app_store.h"
#include "channel/binary_messenger.h"
#include "host/main_window.h"
#include "platform/media/media_controls.h"
#include "player/player.h"
#include "services/audius/audius_client.h"
#include "support/fakes/audius/fake_audius.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/temp_app_data.h"
#include "ui/shell/app_view_contexts.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)

namespace {

const QString PlayerInterfaceName = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The desktop: its own connection to the session bus, calling the app's MPRIS service.
class Desktop
{
public:
    Desktop()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("media-session-desktop")))
    {
    }
    ~Desktop() { QDBusConnection::disconnectFromBus(QStringLiteral("media-session-desktop")); }

    bool connected() const { return m_bus.isConnected(); }

    // Calls a method and waits for the service's answer, which comes once the host handled it.
    bool call(const QString &method)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(MediaControls::ServiceName, MediaControls::ObjectPath,
                                                              PlayerInterfaceName, method);
        return finished(m_bus.asyncCall(message)).type() == QDBusMessage::ReplyMessage;
    }

    QVariant property(const QString &name)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(MediaControls::ServiceName, MediaControls::ObjectPath,
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
        message << PlayerInterfaceName << name;
        const QDBusMessage reply = finished(m_bus.asyncCall(message));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QString title()
    {
        const QVariantMap metadata = qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata")));
        return metadata.value(QStringLiteral("xesam:title")).toString();
    }

private:
    static QDBusMessage finished(const QDBusPendingCall &call)
    {
        QDBusPendingCallWatcher watcher(call);
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000))
            qWarning("the call got no answer");
        return watcher.reply();
    }

    QDBusConnection m_bus;
};

boost::json::object pastTheGates()
{
    boost::json::object settings;
    settings["welcomed"] = true;
    settings["user_email"] = "mira@gmail.com";
    settings["legal_version"] = 1;
    settings["seen_version"] = "1.1.2";
    return settings;
}

} // namespace

class MediaSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDesktopsMediaControlsShowAndDriveThePlayer()
    {
        Desktop desktop;
        if (!desktop.connected())
            QSKIP("needs the test session's bus (scripts/test)");
        TempAppData appData;
        QVERIFY(appData.writeFile(QStringLiteral("Tallowen/settings.json"), QByteArray::fromStdString(boost::json::serialize(pastTheGates()))));
        FakeAudius audius;
        audius.exportEnvironment();
        FakeLrclib lyrics;
        lyrics.exportEnvironment();

        // The host's window and media controls, then the app on the other end of the channel.
        MainWindow window;
        window.setMediaControls(MediaControls::attach());
        window.resize(1360, 860);
        AppRuntime runtime(&window, QStringList());
        MessengerEndpoint hostEnd;
        MessengerEndpoint::connectPair(hostEnd, runtime.messenger());
        window.attachChannel(hostEnd);
        AppViewContexts::installOn(runtime);
        QSignalSpy loaded(&runtime, &AppRuntime::rootViewLoaded);
        QVERIFY(runtime.start());
        window.show();
        // The store comes once the key to the protected files is there, after the first frame.
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        AppStore &store = *runtime.store();
        QVERIFY(QCoro::waitFor(store.securityState().setPassword(QStringLiteral("correct horse battery"))));
        QVERIFY(!store.gates().blocksPlayback());

        // Nothing plays yet: the desktop shows no song (the controls appear after the first frame).
        QTRY_COMPARE(desktop.property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));

        Player *player = runtime.composition()->realPlayer();
        QVERIFY(player);
        QList<Track> queue;
        for (const QString &id : audius.trackIds().mid(0, 3))
            queue.append(AudiusClient::parseAudiusTrack(audius.trackObject(id)));
        player->play(queue.first(), queue, 0);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Playing, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.title(), queue.first().title, 5000);
        QCOMPARE(desktop.property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));

        // Play/pause from the desktop pauses and resumes the song.
        QVERIFY(desktop.call(QStringLiteral("PlayPause")));
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Paused, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"), 5000);
        QVERIFY(desktop.call(QStringLiteral("PlayPause")));
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Playing, 5000);

        // Next plays the queue's second song, and the desktop shows it.
        QVERIFY(desktop.call(QStringLiteral("Next")));
        QTRY_COMPARE_WITH_TIMEOUT(player->currentTrackId(), queue.at(1).id, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.title(), queue.at(1).title, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PlayState::Playing, 20000);

        // Locked, the buttons do nothing: the press reaches the app, which leaves the player alone.
        store.securityState().lockNow();
        QVERIFY(store.isLocked());
        QVERIFY(desktop.call(QStringLiteral("PlayPause")));
        QVERIFY(desktop.call(QStringLiteral("Next")));
        // The channel delivers in order: a press after a state read has been handled by then.
        QCOMPARE(desktop.property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        QCoreApplication::processEvents();
        QCOMPARE(player->state(), PlayState::Playing);
        QCOMPARE(player->currentTrackId(), queue.at(1).id);

        player->stop();
        window.hide();
        window.detachChannel();
    }
};

QTEST_MAIN(MediaSessionTest)
#include "media_session_test.moc"
