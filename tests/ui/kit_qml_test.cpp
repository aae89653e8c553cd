// The kit's components in a real window, on a manual clock: tst_*.qml beside this file.

#include "support/manual_clock.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"

#include "support/fakes/kit/fake_track_actions.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

class KitTestSetup : public QObject
{
    Q_OBJECT

public:
    // The kit's clock, stepped by the tests.
    Q_INVOKABLE void advance(int ms) { m_clock.advance(ms); }
    // Fresh settings before every test, still on the manual clock.
    Q_INVOKABLE void reset()
    {
        KitEnvironment::instance().reset();
        KitEnvironment::instance().setClock(m_clock);
        m_actions = FakeTrackActions();
        KitTracks::instance().setActions(&m_actions);
    }

    // The fake store and player behind the rows and menus.
    Q_INVOKABLE void setCurrent(const QString &id, bool playing)
    {
        m_actions.current = id;
        m_actions.playing = playing;
        KitTracks::instance().notifyPlayChanged();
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
        reset();
    }
    void cleanupTestCase()
    {
        KitTracks::instance().setActions(nullptr);
        KitEnvironment::instance().reset();
    }

private:
    ManualClock m_clock;
    FakeTrackActions m_actions;
};

int main(int argc, char **argv)
{
    KitTestSetup setup;
    // An absolute folder: a compiler cache may hand the compiler relative source paths.
    const QByteArray qmlDir = QByteArrayLiteral(TALLOWEN_TEST_SOURCE_DIR) + "/ui/qml";
    return quick_test_main_with_setup(argc, argv, "kit_qml", qmlDir.constData(), &setup);
}

#include "kit_qml_test.moc"
