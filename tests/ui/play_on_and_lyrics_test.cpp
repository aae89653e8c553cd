// The "Play on" popover and the lyrics view in the real root view, over a store with a fake
// Player and fake sound outputs: the popover opens above its button within a small window and
// scrolls there, a row chooses its output, the barrier closes it; the player bar's lyrics button
// opens the now-playing stand-in on the lyrics of the current song (from a fake LRCLIB), whose
// current line follows the position. A panel opened and closed while another window has the
// keyboard hands the keyboard back to the app all the same.

#include "app/store/app_store.h"
#include "platform/audio/audio_outputs_interface.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "support/records/test_records.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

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

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

AudioOutput output(const QString &id, const QString &name, bool isDefault = false)
{
    AudioOutput made;
    made.id = id;
    made.name = name;
    made.kind = AudioOutputKind::Speakers;
    made.isDefault = isDefault;
    made.present = true;
    return made;
}

class ManyOutputs final : public AudioOutputsInterface
{
public:
    QList<AudioOutput> outputs() const override
    {
        QList<AudioOutput> list{output(QStringLiteral("speakers"), QStringLiteral("Speakers"), true)};
        for (int i = 1; i <= 8; ++i)
            list.append(output(QStringLiteral("dock%1").arg(i), QStringLiteral("Dock %1").arg(i)));
        return list;
    }
    QCoro::Task<QList<BluetoothAudioDevice>> bluetoothDevices() override { co_return QList<BluetoothAudioDevice>(); }
    QCoro::Task<bool> connectBluetoothDevice(BluetoothAudioDevice) override { co_return false; }
};

Track harbourLights()
{
    return testSong(QStringLiteral("D7KyD"), {.title = QStringLiteral("Harbour Lights"), .artist = QStringLiteral("Lumen Tide"), .seconds = 4});
}

} // namespace

class PlayOnAndLyricsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePopoverFitsASmallWindowAndChoosesAnOutput()
    {
        StoreFixture fixture;
        fixture.makeAudioOutputs = [] { return std::make_unique<ManyOutputs>(); };
        AppStore &store = fixture.startPastGates();
        fixture.player->setCurrentTrack(harbourLights());
        RootViewWindow shell(store, QSize(900, 420));
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        QQuickItem *button = shell.item(QStringLiteral("playOnPress"));
        QVERIFY(shownAndOpaque(button));
        shell.click(button);
        QTRY_VERIFY(shell.item(QStringLiteral("outputPickerPopover")));
        QQuickItem *popover = shell.item(QStringLiteral("outputPickerPopover"));
        QTRY_COMPARE(popover->property("t").toDouble(), 1.0);
        QQuickItem *panel = shell.item(QStringLiteral("outputPickerPanel"));
        QTRY_VERIFY(shell.item(QStringLiteral("outputRow_dock8")));

        // Above the button, inside the window, no taller than the room above the button (in the
        // app's own units: a small window shows the app scaled down).
        const QRectF buttonBox = sceneRect(button);
        const QRectF panelBox = sceneRect(panel);
        const double scale = buttonBox.height() / button->height();
        QVERIFY(scale < 1);
        QCOMPARE(qRound((buttonBox.top() - panelBox.bottom()) / scale), 12);
        QVERIFY(panelBox.top() / scale >= 23.9);
        QVERIFY(panelBox.left() >= 12 * scale && panelBox.right() <= shell.window.width() - 12 * scale);
        QQuickItem *picker = shell.item(QStringLiteral("outputPicker"));
        QVERIFY(picker->property("contentHeight").toDouble() > panelBox.height());

        // The default output is on; choosing a dock switches the Player and keeps the popover open.
        QQuickItem *speakers = shell.item(QStringLiteral("outputRow_speakers"));
        QVERIFY(speakers->property("on").toBool());
        QQuickItem *dock = shell.item(QStringLiteral("outputRow_dock1"));
        shell.click(dock);
        QTRY_COMPARE(fixture.player->selectedOutputs, (QList<std::optional<QString>>{QStringLiteral("dock1")}));
        QTRY_VERIFY(dock->property("on").toBool());
        QCOMPARE(store.audioOutput(), std::optional<QString>(QStringLiteral("dock1")));
        QVERIFY(shell.item(QStringLiteral("outputPickerPopover")));
        // The button names where songs play now.
        QCOMPARE(shell.item(QStringLiteral("playOnButton"))->property("message").toString(), QStringLiteral("Playing on dock1"));

        // A click on the barrier closes it.
        shell.click(shell.item(QStringLiteral("outputPickerBarrier")), QPointF(20, 20));
        QTRY_VERIFY(!shell.item(QStringLiteral("outputPickerPopover")));
    }

    // A screen reader presses a player bar button while another program's window has the keyboard,
    // or the listener switches away while its panel closes (the Play on panel closes by itself
    // after a move): once the app's window has the keyboard again, its shortcuts work as before.
    void theKeyboardComesBackAfterAPanelClosedInTheBackground_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("popover");
        QTest::addColumn<QString>("barrier");

        QTest::newRow("Play on") << "playOnPress" << "outputPickerPopover" << "outputPickerBarrier";
        QTest::newRow("sleep timer") << "sleepTimerPress" << "sleepTimerPopover" << "sleepTimerBarrier";
    }

    void theKeyboardComesBackAfterAPanelClosedInTheBackground()
    {
        QFETCH(QString, button);
        QFETCH(QString, popover);
        QFETCH(QString, barrier);
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        fixture.player->setCurrentTrack(harbourLights());
        RootViewWindow shell(store, QSize(1280, 800));
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        QWindow other;
        other.resize(120, 80);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!shell.window.isActive());

        pressAccessibly(shell.item(button));
        QTRY_VERIFY(shell.item(popover));
        pressAccessibly(shell.item(barrier));
        QTRY_VERIFY(!shell.item(popover));

        shell.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        QQuickItem *search = shell.item(QStringLiteral("searchBox"));
        QTest::keyClick(&shell.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(search->hasActiveFocus());
    }

    void theLyricsButtonOpensTheLyricsOfTheCurrentSong()
    {
        FakeLrclib lrclib;
        lrclib.exportEnvironment();
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        fixture.player->setCurrentTrack(harbourLights());
        fixture.player->setState(PlayState::Paused);
        RootViewWindow shell(store, QSize(1280, 800));
        QVERIFY(shell.root);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

        QQuickItem *lyricsButton = shell.item(QStringLiteral("lyricsButton"));
        QVERIFY(shownAndOpaque(lyricsButton));
        shell.click(lyricsButton);
        QVERIFY(store.lyricsOpen());
        QVERIFY(store.nowPlayingOpen());
        QTRY_VERIFY(shell.item(QStringLiteral("lyricsPanel")));
        // Before the first line at 0.3 s the stage counts in; then the lines follow the position.
        QTRY_VERIFY(shell.item(QStringLiteral("instrumentalCountdown")));
        QQuickItem *current = nullptr;
        fixture.player->seek(1500);
        QTRY_VERIFY((current = shell.item(QStringLiteral("currentLine")))
                    && current->property("currentText").toString() == QStringLiteral("Every ship is coming home"));
        fixture.player->seek(2700);
        QTRY_VERIFY((current = shell.item(QStringLiteral("currentLine")))
                    && current->property("currentText").toString() == QStringLiteral("Hold the rope and let it go"));
        QTRY_VERIFY(shell.item(QStringLiteral("previousLine")));
        QTRY_COMPARE(shell.item(QStringLiteral("previousLine"))->property("text").toString(), QStringLiteral("Every ship is coming home"));
        QCOMPARE(shell.item(QStringLiteral("lyricsCredit"))->property("text").toString(), QStringLiteral("Lyrics from LRCLIB"));

        // Pressing the line before plays from its time.
        pressAccessibly(shell.item(QStringLiteral("previousLine")));
        QCOMPARE(fixture.player->positionMs(), 1400);
        qunsetenv("TALLOWEN_LRCLIB_URL");
    }
};

QTEST_MAIN(PlayOnAndLyricsTest)
#include "play_on_and_lyrics_test.moc"
