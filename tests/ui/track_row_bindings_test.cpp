// A list of real TrackRows over the real store and the feed that wires them, with a probe between
// the rows and the store: every read the rows' bindings make of likes, the current song and the
// play state is counted. A change of anything else must not make a single row read again.

#include "support/screen_contexts.h"
#include "support/fakes/store/fake_store_services.h"
#include "support/quick_items.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/tracks/kit_tracks.h"
#include "ui/kit/tracks/track_actions.h"
#include "ui/shell/kit_feed.h"
#include "support/records/test_records.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)

namespace {

constexpr int RowCount = 24;

Track song(int number)
{
    return testSong(QStringLiteral("s%1").arg(number), {.title = QStringLiteral("Song %1").arg(number), .artist = QStringLiteral("Artist %1").arg(number),
                                                     .seconds = 180});
}

// Passes every call on to the app's own actions and counts the reads the rows make.
class CountingTrackActions : public TrackActions
{
public:
    explicit CountingTrackActions(TrackActions &inner)
        : m_inner(inner)
    {
    }

    bool isLiked(const Track &track) const override
    {
        ++likeReads;
        return m_inner.isLiked(track);
    }
    void toggleLike(const Track &track) override { m_inner.toggleLike(track); }
    void setSongHidden(const Track &track, bool hidden) override { m_inner.setSongHidden(track, hidden); }
    bool hasCurrentTrack() const override { return m_inner.hasCurrentTrack(); }
    bool isCurrentTrack(const Track &track) const override
    {
        ++currentReads;
        return m_inner.isCurrentTrack(track);
    }
    bool isPlaying() const override
    {
        ++currentReads;
        return m_inner.isPlaying();
    }
    void togglePlay() override { m_inner.togglePlay(); }
    void play(const Track &track, const QList<Track> &queue, int index) override { m_inner.play(track, queue, index); }
    void playNext(const Track &track) override { m_inner.playNext(track); }
    void addToQueue(const Track &track) override { m_inner.addToQueue(track); }
    QCoro::Task<void> startSongRadio(const Track &track) override { return m_inner.startSongRadio(track); }
    QList<Collection> editablePlaylists() const override { return m_inner.editablePlaylists(); }
    QCoro::Task<void> addToPlaylist(const QString &playlistId, const Track &track) override
    {
        return m_inner.addToPlaylist(playlistId, track);
    }

    void clear()
    {
        likeReads = 0;
        currentReads = 0;
    }

    mutable int likeReads = 0;
    mutable int currentReads = 0;

private:
    TrackActions &m_inner;
};

const QByteArray Rows = R"(
import QtQuick
import Tallowen.Core
import Tallowen.Kit
Column {
    width: 600
    Repeater {
        model: songs
        delegate: TrackRow {
            required property var modelData
            objectName: "row_" + modelData.id
            width: 600
            track: modelData
            queue: songs
        }
    }
}
)";

} // namespace

class TrackRowBindingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsReadOnlyWhatChanged()
    {
        StoreFixture fixture;
        AppStore &store = fixture.store();
        QQmlEngine engine;
        ScreenContexts contexts(engine, &store);
        KitFeed feed(contexts.kit);
        feed.setStore(&store);
        KitTracks &tracks = contexts.kit.tracks();
        QVERIFY(tracks.actions());
        CountingTrackActions probe(*tracks.actions());
        tracks.setActions(&probe);

        QVariantList songs;
        for (int i = 0; i < RowCount; ++i)
            songs << QVariant::fromValue(song(i));
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.rootContext()->setContextProperty(QStringLiteral("songs"), songs);
        QQmlComponent component(&engine);
        component.setData(Rows, QUrl(QStringLiteral("qrc:/rows.qml")));
        QQuickWindow window;
        window.resize(640, 1200);
        std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext())));
        QVERIFY2(list, qPrintable(component.errorString()));
        list->setParentItem(window.contentItem());
        component.completeCreate();
        window.show();
        const auto row = [&list](int number) { return itemNamed(list.get(), QStringLiteral("row_s%1").arg(number)); };
        QVERIFY(row(RowCount - 1));
        QVERIFY(probe.likeReads >= RowCount);
        QVERIFY(probe.currentReads >= RowCount);

        // Settings, navigation, the search and the Player's other values: no row reads again.
        probe.clear();
        store.setReduceMotion(true);
        store.setBackdrop(QStringLiteral("dusk"));
        store.setPageTransitions(false);
        store.setLyricsOpen(true);
        store.runSearch(QStringLiteral("night"));
        store.showPage(AppPage::Trending);
        store.createFolder(QStringLiteral("Evening"));
        fixture.player->setVolume(0.3);
        fixture.player->seek(12000);
        Q_EMIT fixture.player->queueChanged();
        Q_EMIT fixture.player->changed();
        QCOMPARE(probe.likeReads, 0);
        QCOMPARE(probe.currentReads, 0);

        // A like: every heart reads the likes once, and nothing reads the current song.
        store.toggleLike(song(3));
        QCOMPARE(probe.likeReads, RowCount);
        QCOMPARE(probe.currentReads, 0);
        QVERIFY(row(3)->property("liked").toBool());
        QVERIFY(!row(4)->property("liked").toBool());

        // A new current song: the rows read the current song and the play state, not the likes.
        probe.clear();
        fixture.player->setCurrentTrack(song(5));
        QCOMPARE(probe.likeReads, 0);
        QVERIFY(probe.currentReads >= RowCount);
        QVERIFY(row(5)->property("current").toBool());
        QVERIFY(!row(3)->property("current").toBool());
        probe.clear();
        fixture.player->setState(PlayState::Playing);
        QCOMPARE(probe.likeReads, 0);
        QVERIFY(probe.currentReads >= RowCount);
        QVERIFY(row(5)->property("playing").toBool());

        list.reset();
    }
};

QTEST_MAIN(TrackRowBindingsTest)
#include "track_row_bindings_test.moc"
