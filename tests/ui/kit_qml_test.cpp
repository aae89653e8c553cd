// The kit's components in a real window, on a manual clock: tst_*.qml beside this file.

#include "support/manual_clock.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"

#include "support/fakes/kit/fake_track_actions.h"

#include <QFileInfo>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

// Every tst_*.qml file gets an engine of its own, and the engine a fresh kit on the manual clock.
class KitTestSetup : public QObject
{
    Q_OBJECT

public:
    // The kit's clock, stepped by the tests.
    Q_INVOKABLE void advance(int ms) { m_clock.advance(ms); }
    // The tests of one file share their engine's kit: each starts from a fresh kit's settings and
    // a fresh fake behind the rows.
    Q_INVOKABLE void freshKit()
    {
        const KitContext freshContext;
        const KitEnvironment &fresh = freshContext.environment();
        KitEnvironment &kit = m_kit->environment();
        kit.setThemeId(fresh.themeId());
        kit.setPrivateSession(fresh.privateSession());
        kit.setReduceMotion(fresh.reduceMotion());
        kit.setQuality(fresh.quality());
        kit.setSpotifyConnected(fresh.spotifyConnected());
        kit.setUserName(fresh.userName());
        kit.setProfilePicture(fresh.profilePicture());
        kit.setUserActive(fresh.userActive());
        kit.setPrimaryBackground(fresh.primaryBackground());
        m_actions = FakeTrackActions();
        m_kit->tracks().setActions(&m_actions);
    }

    // The fake store and player behind the rows and menus.
    Q_INVOKABLE void setCurrent(const QString &id, bool playing)
    {
        m_actions.current = id;
        m_actions.playing = playing;
        m_kit->tracks().notifyPlayChanged();
    }
    // A song as the app's lists hand them to QML.
    Q_INVOKABLE Track song(const QString &id, const QString &title, const QString &artist, int seconds) const
    {
        Track track;
        track.id = id;
        track.title = title;
        track.artist = artist;
        track.duration = seconds;
        return track;
    }
    // One playlist the song can be added to.
    Q_INVOKABLE void setPlaylist(const QString &id, const QString &name)
    {
        Collection playlist;
        playlist.id = id;
        playlist.name = name;
        m_actions.playlists = {playlist};
    }
    Q_INVOKABLE void setAddFailure(const QString &sentence) { m_actions.addFailure = sentence; }
    Q_INVOKABLE QStringList calls() const { return m_actions.calls; }
    Q_INVOKABLE bool isHidden(const QString &id) const { return m_actions.hidden.contains(id); }
    Q_INVOKABLE bool isLiked(const QString &id) const { return m_actions.liked.contains(id); }
    // A store change that no binding sees: only views that build again show it.
    Q_INVOKABLE void likeQuietly(const QString &id) { m_actions.liked.insert(id); }

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("kitTest"), this);
        // The engine owns its kit and goes before the clock and the fake.
        m_kit = new KitContext(engine);
        m_kit->attach(*engine);
        m_kit->environment().setClock(m_clock);
        m_actions = FakeTrackActions();
        m_kit->tracks().setActions(&m_actions);
    }

private:
    ManualClock m_clock;
    FakeTrackActions m_actions;
    QPointer<KitContext> m_kit;
};

int main(int argc, char **argv)
{
    KitTestSetup setup;
    // An absolute folder: a compiler cache may hand the compiler relative source paths.
    const QByteArray qmlDir = QByteArrayLiteral(TALLOWEN_TEST_SOURCE_DIR) + "/ui/qml";
    return quick_test_main_with_setup(argc, argv, "kit_qml", qmlDir.constData(), &setup);
}

#include "kit_qml_test.moc"
