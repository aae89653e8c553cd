// The "Play on" panel's model: how outputs and Connect devices read, which row is on, what a tap
// does (moving back from a Connect device, keeping the choice only once it plays, closing after a
// move), the refresh of the lists, and where the panel stands in windows of every size. Over a
// store with a fake Player and sound outputs of the test's own, on a manual clock.

#include "app/store/app_store.h"
#include "platform/audio/audio_outputs_interface.h"
#include "support/manual_clock.h"
#include "support/playback/fake_spotify_playback.h"
#include "support/store_fixture.h"
#include "ui/nowplaying/output_picker_model.h"
#include "ui/nowplaying/play_on_button_model.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The output counts as present, since present is set to true here; a case that needs a lost output
// sets it back to false. isDefault is false unless given, so a list can name its one default.
AudioOutput output(const QString &id, const QString &name, AudioOutputKind kind, bool isDefault = false)
{
    AudioOutput made;
    made.id = id;
    made.name = name;
    made.kind = kind;
    made.isDefault = isDefault;
    made.present = true;
    return made;
}

// The braces fill SpotifyDevice in the order its fields are declared, so a field added or moved
// there has to be matched here.
SpotifyDevice device(const QString &id, const QString &name, const QString &type, bool restricted = false)
{
    return SpotifyDevice{id, name, type, restricted};
}

// The outputs and Bluetooth devices as the test sets them; nothing is paired unless told.
class TestOutputs final : public AudioOutputsInterface
{
public:
    // Hands out a copy of list, so a change a test makes to it reaches the model only when the
    // outputs are read again, which the tests bring about with a refresh.
    QList<AudioOutput> outputs() const override
    {
        ++reads;
        return list;
    }
    // There is no co_await in the body, so it runs to its end without waiting for anything, and a
    // refresh is never held up by the Bluetooth part.
    QCoro::Task<QList<BluetoothAudioDevice>> bluetoothDevices() override
    {
        co_return QList<BluetoothAudioDevice>(paired);
    }
    QCoro::Task<bool> connectBluetoothDevice(BluetoothAudioDevice) override { co_return true; }

    QList<AudioOutput> list;
    QList<BluetoothAudioDevice> paired;
    mutable int reads = 0;
};

// One panel model over a store, a Player and a device list of its own, so that nothing chosen in
// one test is seen by the next. Tests change the parts directly, through outputs->list, playback
// or fixture.player, and then look at what the model makes of it.
struct PickerRig {
    PickerRig()
    {
        // The lambda keeps this and writes to a member through it, so a rig has to stay where it
        // was built; the tests hold it as a local and never copy or move it.
        fixture.makeAudioOutputs = [this] {
            auto made = std::make_unique<TestOutputs>();
            // The pointer is taken before ownership goes out with the return value. It is the
            // test's only way to the list once the outputs have been handed over.
            outputs = made.get();
            return made;
        };
        // Has to come after the factory is set and before the next line: the factory runs during
        // the reload, and until then outputs is null.
        fixture.reload();
        // Many tests rely on these two: "speakers" is the default and has a name with brackets,
        // "hdmi" is neither. A third output or another default would change the row counts and
        // which row is on.
        outputs->list = {output(QStringLiteral("speakers"), QStringLiteral("Speakers (USB Audio)"), AudioOutputKind::Speakers, true),
                         output(QStringLiteral("hdmi"), QStringLiteral("TV"), AudioOutputKind::Tv)};
        fixture.player->playback = &playback;
        // The model gets the manual clock, so the wait before the panel closes passes only when a
        // test advances it.
        model = std::make_unique<OutputPickerModel>(fixture.clock);
        model->setStore(&fixture.store());
    }

    // A refresh that has run to its end (the lists here answer at once).
    void refresh()
    {
        // Changes to outputs->list or to the playback's devices show up in the rows after this.
        // What the Player reports, such as its local output, needs no refresh.
        model->refresh();
        QTRY_VERIFY(!model->loading());
    }

    StoreFixture fixture;
    // Not owned, and null until the reload in the constructor has run the factory.
    TestOutputs *outputs = nullptr;
    FakeSpotifyPlayback playback;
    // Declared last so that it is destroyed first, while the store and the clock it was given are
    // still there.
    std::unique_ptr<OutputPickerModel> model;
};

// Gives the keys of all rows that are on, not just the first, so comparing with a list of one key
// also proves that no second row is lit. An empty list means that none is.
QStringList onKeys(const OutputPickerRows *rows)
{
    QStringList keys;
    for (const OutputPickerRow &row : rows->rows()) {
        if (row.on)
            keys << row.key;
    }
    return keys;
}

} // namespace

// Tables cover the static helpers, which need no store. The tests of rows and taps build a
// PickerRig each and use QTRY_ macros wherever a result comes from a coroutine, since those run
// the event loop while they wait.
class OutputPickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A name is split only if it ends in a bracket and has a blank before the opening one:
    // "Speakers (USB Audio)" gives the title "USB Audio" and the part "Speakers". Any other name
    // stays whole as the title, with an empty part.
    void friendlyNamesSplitIntoTitleAndPart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("part");
        QTest::newRow("device in brackets") << "Speakers (USB Audio)" << "USB Audio" << "Speakers";
        QTest::newRow("no brackets") << "Built-in Audio Analog Stereo" << "Built-in Audio Analog Stereo" << "";
        // The cut is at the first blank with a bracket. Cutting at the last one would leave the
        // title "R) Audio" and the part "Speakers (Realtek".
        QTest::newRow("brackets inside the device") << "Speakers (Realtek (R) Audio)" << "Realtek (R) Audio" << "Speakers";
        // With nothing before the bracket there would be no part to show, so the name stays whole.
        QTest::newRow("bracket at the start") << "(HDMI)" << "(HDMI)" << "";
        QTest::newRow("brackets not at the end") << "Line (1) Out" << "Line (1) Out" << "";
        // The split goes by the brackets alone, so here the title comes out empty and the part is
        // kept.
        QTest::newRow("empty brackets") << "Speakers ()" << "" << "Speakers";
        QTest::newRow("no blank before the bracket") << "Headset(USB)" << "Headset(USB)" << "";
        QTest::newRow("empty") << "" << "" << "";
    }

    void friendlyNamesSplitIntoTitleAndPart()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, part);
        const OutputPickerModel::NameParts parts = OutputPickerModel::splitOutputName(name);
        QCOMPARE(parts.title, title);
        QCOMPARE(parts.part, part);
    }

    // Known types map to a shared set of names and icons, so "AVR" and "CastAudio" both read as
    // "Speaker". A type not in the map still gets a readable name and the icon "other-devices".
    void deviceKindsNameAndIconEveryType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("smartphone") << "Smartphone" << "Phone" << "phone";
        QTest::newRow("tablet") << "Tablet" << "Tablet" << "tablet";
        // Types are matched without regard to case; otherwise this one would fall through to
        // "other-devices".
        QTest::newRow("computer, capitals") << "COMPUTER" << "Computer" << "computer";
        QTest::newRow("speaker") << "Speaker" << "Speaker" << "speaker";
        QTest::newRow("cast audio") << "CastAudio" << "Speaker" << "speaker";
        QTest::newRow("receiver") << "AVR" << "Speaker" << "speaker";
        QTest::newRow("tv") << "TV" << "TV" << "tv";
        QTest::newRow("cast video") << "CastVideo" << "TV" << "tv";
        QTest::newRow("set-top box") << "STB" << "TV box" << "tv";
        QTest::newRow("game console") << "GameConsole" << "Game console" << "game-controller";
        QTest::newRow("car") << "Automobile" << "Car" << "car";
        // An empty type has no text to fall back on, so it gets the fixed name "Device".
        QTest::newRow("empty") << "" << "Device" << "other-devices";
        QTest::newRow("unknown") << "Unknown" << "Unknown" << "other-devices";
        // The fallback name is the type itself with the first letter in upper case and the rest in
        // lower: "audio_DONGLE" becomes "Audio_dongle".
        QTest::newRow("anything else") << "audio_DONGLE" << "Audio_dongle" << "other-devices";
    }

    void deviceKindsNameAndIconEveryType()
    {
        QFETCH(QString, type);
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        const OutputPickerModel::DeviceKind found = OutputPickerModel::spotifyDeviceKind(type);
        QCOMPARE(found.name, kind);
        QCOMPARE(found.icon, icon);
    }

    void outputKindsHaveTheirIcons()
    {
        QCOMPARE(OutputPickerModel::outputIcon(AudioOutputKind::Speakers), QStringLiteral("speaker"));
        QCOMPARE(OutputPickerModel::outputIcon(AudioOutputKind::Headphones), QStringLiteral("headphones"));
        QCOMPARE(OutputPickerModel::outputIcon(AudioOutputKind::Bluetooth), QStringLiteral("bluetooth-audio"));
        QCOMPARE(OutputPickerModel::outputIcon(AudioOutputKind::Tv), QStringLiteral("tv"));
        QCOMPARE(OutputPickerModel::outputIcon(AudioOutputKind::Other), QStringLiteral("speaker-waves"));
    }

    // The row that is on follows an order: a Connect device turns all outputs off, then comes the
    // Player's local output, and with neither the default output is on.
    void rowsShowWhereSongsPlay()
    {
        PickerRig rig;
        rig.refresh();
        const QList<OutputPickerRow> rows = rig.model->outputRows()->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).title, QStringLiteral("USB Audio"));
        // The part from the brackets comes first, then the default mark, joined by a dot. A row
        // with neither has an empty subtitle, as the TV row shows.
        QCOMPARE(rows.at(0).subtitle, QStringLiteral("Speakers · System default"));
        QCOMPARE(rows.at(0).icon, QStringLiteral("speaker"));
        // A name without brackets is the whole title; not the default, it has no subtitle.
        QCOMPARE(rows.at(1).title, QStringLiteral("TV"));
        QCOMPARE(rows.at(1).subtitle, QString());
        // Nothing chosen: the default output's row is on.
        QCOMPARE(onKeys(rig.model->outputRows()), QStringList{QStringLiteral("speakers")});

        // No refresh follows: the rows take up the Player's new output by themselves.
        rig.fixture.player->setLocalOutput(output(QStringLiteral("hdmi"), QStringLiteral("TV"), AudioOutputKind::Tv));
        QCOMPARE(onKeys(rig.model->outputRows()), QStringList{QStringLiteral("hdmi")});
        // On a Connect device no output of this computer is on.
        rig.fixture.player->setConnectDevice(device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")));
        QVERIFY(onKeys(rig.model->outputRows()).isEmpty());

        // An output the sound server lost is dimmed unless it is the default; none at all gets the note.
        AudioOutput gone = output(QStringLiteral("gone"), QStringLiteral("Old dock"), AudioOutputKind::Other);
        // output() makes every output present, so the lost one has to be marked by hand.
        gone.present = false;
        QVERIFY(!rig.model->outputRowsFor({gone}).constFirst().enabled);
        gone.isDefault = true;
        QVERIFY(rig.model->outputRowsFor({gone}).constFirst().enabled);
        // outputRowsFor was handed lists of its own above. The model still has the rig's two
        // outputs, so there is no note yet.
        QCOMPARE(rig.model->outputsNote(), QString());
        rig.outputs->list.clear();
        rig.refresh();
        QCOMPARE(rig.model->outputsNote(), QStringLiteral("No sound outputs found."));
    }

    // A tap asks the Player first and writes to the store only after the Player has answered that
    // the output works. The gate holds that answer back so the state in between can be checked.
    void choosingAnOutputKeepsItOnlyOnceItPlays()
    {
        PickerRig rig;
        rig.refresh();
        // Shared between the test and the fake Player: the Player's answer waits on it until the
        // test settles it.
        auto gate = std::make_shared<PendingResult<bool>>();
        rig.fixture.player->outputGate = gate;
        rig.model->chooseOutput(QStringLiteral("hdmi"));
        // Checked without waiting, because the row has to be busy as soon as the tap returns.
        QCOMPARE(rig.model->busyId(), QStringLiteral("hdmi"));
        QVERIFY(rig.model->outputRows()->row(QStringLiteral("hdmi")).busy);
        QCOMPARE(rig.fixture.player->selectedOutputs, (QList<std::optional<QString>>{QStringLiteral("hdmi")}));
        // Not saved while the output opens.
        QVERIFY(!rig.fixture.store().audioOutput());
        gate->settle(true);
        // A cleared busyId marks the end of the whole choice, so the store can be compared
        // directly on the next line.
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        QCOMPARE(rig.fixture.store().audioOutput(), std::optional<QString>(QStringLiteral("hdmi")));
        QCOMPARE(onKeys(rig.model->outputRows()), QStringList{QStringLiteral("hdmi")});
        // The row that is on takes no tap.
        rig.model->chooseOutput(QStringLiteral("hdmi"));
        // Still the one request from the first tap; the second never reached the Player.
        QCOMPARE(rig.fixture.player->selectedOutputs.size(), 1);

        // An output that cannot play is not kept: the choice before it stays.
        rig.fixture.player->outputGate.reset();
        rig.fixture.player->outputWorks = false;
        // Without this the "hdmi" row would still be on, the tap would be ignored, and the lines
        // below would hold without any output having failed.
        rig.fixture.player->setLocalOutput(std::nullopt);
        rig.model->chooseOutput(QStringLiteral("hdmi"));
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        QCOMPARE(rig.fixture.store().audioOutput(), std::optional<QString>(QStringLiteral("hdmi")));

        // The default output is kept as none, so the choice follows the desktop's default.
        rig.fixture.player->outputWorks = true;
        // Puts the choice on "hdmi" so that the "speakers" row is off and takes the tap.
        rig.fixture.player->setLocalOutput(output(QStringLiteral("hdmi"), QStringLiteral("TV"), AudioOutputKind::Tv));
        rig.model->chooseOutput(QStringLiteral("speakers"));
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        // The Player gets no id either, rather than "speakers": the default is turned into an
        // empty choice before it is passed on.
        QCOMPARE(rig.fixture.player->selectedOutputs.last(), std::optional<QString>());
        QCOMPARE(rig.fixture.store().audioOutput(), std::optional<QString>());
    }

    // With a Connect device playing, the "speakers" row is off even though it is the default, so
    // it can be tapped. That one tap leads to two requests, the move back and the choice of
    // output.
    void choosingAnOutputFirstLeavesTheConnectDevice()
    {
        PickerRig rig;
        rig.refresh();
        rig.fixture.player->setConnectDevice(device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")));
        rig.model->chooseOutput(QStringLiteral("speakers"));
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        // The fake Player logs a return to this computer as "back" in the same list that holds the
        // ids of devices moved to.
        QCOMPARE(rig.fixture.player->moves, QStringList{QStringLiteral("back")});
        QCOMPARE(rig.fixture.player->selectedOutputs.size(), 1);
        QCOMPARE(onKeys(rig.model->outputRows()), QStringList{QStringLiteral("speakers")});
    }

    // Goes through three moves in one rig: one that works, one that fails, and one that ends after
    // the panel was closed. The closing spy counts across all three, so its total has to stay at 1
    // after the first.
    void aConnectMoveClosesAfter420MsOrStaysWithItsMessage()
    {
        PickerRig rig;
        // Has to be set before the refresh, since the devices are not asked for otherwise and
        // there would be no row to tap.
        rig.model->setSpotifyLinked(true);
        rig.playback.setDevices({device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")),
                                 device(QStringLiteral("car"), QStringLiteral("Car stereo"), QStringLiteral("Automobile"))});
        rig.refresh();
        QSignalSpy closing(rig.model.get(), &OutputPickerModel::closeRequested);

        rig.model->playOnDevice(QStringLiteral("kitchen"));
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        QCOMPARE(rig.fixture.player->moves, QStringList{QStringLiteral("kitchen")});
        QCOMPARE(onKeys(rig.model->spotifyRows()), QStringList{QStringLiteral("kitchen")});
        QVERIFY(onKeys(rig.model->outputRows()).isEmpty());
        // Waiting for busyId did not move the manual clock, so all 420 ms are still ahead: nothing
        // may happen at 419, and the close comes with the one after.
        rig.fixture.clock.advance(419);
        QCOMPARE(closing.size(), 0);
        rig.fixture.clock.advance(1);
        QCOMPARE(closing.size(), 1);

        // A failed move keeps the panel open with the Player's sentence under the devices.
        rig.fixture.player->moveWorks = false;
        // The car, because the kitchen is already on after the first move.
        rig.model->playOnDevice(QStringLiteral("car"));
        QTRY_VERIFY(rig.model->busyId().isEmpty());
        QCOMPARE(rig.model->deviceMessage(), QStringLiteral("Couldn’t reach that device. Try again."));
        // Far more than 420 ms, so a close request wrongly set by the failed move would have been
        // counted by now.
        rig.fixture.clock.advance(5000);
        QCOMPARE(closing.size(), 1);

        // A panel closed while the move runs asks for nothing when it ends.
        rig.fixture.player->moveWorks = true;
        auto gate = std::make_shared<PendingResult<bool>>();
        rig.fixture.player->moveGate = gate;
        rig.model->playOnDevice(QStringLiteral("car"));
        QCOMPARE(rig.model->busyId(), QStringLiteral("car"));
        // Closed while the gate still holds the move, so the move ends with no panel on screen.
        rig.model->setShown(false);
        gate->settle(true);
        // Closing the panel does not call the move off. The failed move left the kitchen
        // connected, so there is a device to read here while the id changes to "car".
        QTRY_COMPARE(rig.fixture.player->connectDevice()->id, QStringLiteral("car"));
        rig.fixture.clock.advance(5000);
        QCOMPARE(closing.size(), 1);
    }

    // The subtitle is the name of the device's kind, not the raw type: "CastVideo" reads as "TV".
    void connectDevicesReadAsTheirKinds()
    {
        PickerRig rig;
        rig.model->setSpotifyLinked(true);
        rig.playback.setDevices({device(QStringLiteral("tv"), QStringLiteral("Lounge"), QStringLiteral("CastVideo")),
                                 device(QStringLiteral("locked"), QStringLiteral("Work laptop"), QStringLiteral("Computer"), true)});
        rig.refresh();
        const QList<OutputPickerRow> rows = rig.model->spotifyRows()->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).subtitle, QStringLiteral("TV"));
        QCOMPARE(rows.at(0).icon, QStringLiteral("tv"));
        QVERIFY(rows.at(0).enabled);
        // A restricted device is dimmed, says why, and takes no tap.
        QCOMPARE(rows.at(1).subtitle, QStringLiteral("Computer · can’t be controlled from apps"));
        QVERIFY(!rows.at(1).enabled);
        // The tap is made on the model directly, so this proves that the model itself turns it
        // down and does not leave that to the dimmed row.
        rig.model->playOnDevice(QStringLiteral("locked"));
        QVERIFY(rig.fixture.player->moves.isEmpty());
    }

    void theConnectDevicesAreAskedForOnlyWhileSpotifyIsLinked()
    {
        PickerRig rig;
        rig.playback.setDevices({device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker"))});
        rig.refresh();
        // The refresh still ran to its end; it just left Spotify out.
        QVERIFY(rig.playback.calls().isEmpty());
        // Stays false so that "not asked" can be told apart from a list that was asked for and
        // came back empty.
        QVERIFY(!rig.model->spotifyLoaded());
        QCOMPARE(rig.model->spotifyRows()->count(), 0);

        rig.model->setSpotifyLinked(true);
        rig.refresh();
        // The whole log is compared, so linking and refreshing together make one request, not one
        // each.
        QCOMPARE(rig.playback.calls(), QStringList{QStringLiteral("listDevices")});
        QCOMPARE(rig.model->spotifyRows()->count(), 1);
        QCOMPARE(rig.model->spotifyNote(), QString());

        // A list that cannot be loaded is empty, with the note on how devices show up.
        rig.playback.failRequests(QStringLiteral("Couldn’t reach Spotify."));
        rig.refresh();
        // A failed request counts as loaded too. The device from the refresh before is dropped
        // rather than left standing as if it could still be reached.
        QVERIFY(rig.model->spotifyLoaded());
        QCOMPARE(rig.model->spotifyRows()->count(), 0);
        QCOMPARE(rig.model->spotifyNote(), QStringLiteral("Open Spotify on your phone, speaker or TV and it shows up here."));
    }

    // The note needs three things at once: a Spotify song, an output chosen on this computer, and
    // no Connect device. The test adds them one by one and then takes the last away. It needs no
    // refresh, as the note comes from the Player's state.
    void aSpotifySongOnAChosenOutputSaysWhereItPlays()
    {
        PickerRig rig;
        Track song;
        song.id = QStringLiteral("sp1");
        song.title = QStringLiteral("Night Drive");
        song.source = QStringLiteral("spotify");
        rig.fixture.player->setCurrentTrack(song);
        QCOMPARE(rig.model->defaultOutputNote(), QString());
        rig.fixture.player->setLocalOutput(output(QStringLiteral("hdmi"), QStringLiteral("TV"), AudioOutputKind::Tv));
        QCOMPARE(rig.model->defaultOutputNote(), QStringLiteral("Spotify songs play through the desktop’s default output."));
        rig.fixture.player->setConnectDevice(device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")));
        QCOMPARE(rig.model->defaultOutputNote(), QString());
    }

    // The button's model needs only the Player, so this test does without the rig. It is active as
    // soon as songs play somewhere other than the default, and has the neutral tooltip until then.
    void theButtonNamesWhereSongsPlay()
    {
        StoreFixture fixture;
        PlayOnButtonModel button;
        button.setPlayer(fixture.player);
        QVERIFY(!button.active());
        QCOMPARE(button.tooltip(), QStringLiteral("Play on…"));
        fixture.player->setLocalOutput(output(QStringLiteral("hdmi"), QStringLiteral("Living room TV"), AudioOutputKind::Tv));
        QVERIFY(button.active());
        QCOMPARE(button.tooltip(), QStringLiteral("Playing on Living room TV"));
        // A Connect device's name wins over the output's.
        fixture.player->setConnectDevice(device(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Speaker")));
        QCOMPARE(button.tooltip(), QStringLiteral("Playing on Kitchen"));
    }

    // The panel is 360 wide, or the window less 12 on each side if that is smaller. Its left edge
    // is the button's centre less half the width, held inside the margins: 900 - 180 = 720. The
    // height is the button's top less 36, so 780 gives 744.
    void thePanelFitsEveryWindow_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("buttonCentreX");
        QTest::addColumn<double>("buttonTop");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("maxHeight");
        QTest::newRow("centred over the button") << 1360.0 << 900.0 << 780.0 << 360.0 << 720.0 << 744.0;
        // 40 - 180 would be -140, so the left margin of 12 takes over.
        QTest::newRow("held inside the left edge") << 1360.0 << 40.0 << 780.0 << 360.0 << 12.0 << 744.0;
        // 1350 - 180 = 1170 would run out of the window. The furthest left edge that fits is 1360
        // - 12 - 360 = 988.
        QTest::newRow("held inside the right edge") << 1360.0 << 1350.0 << 780.0 << 360.0 << 988.0 << 744.0;
        // A narrow window: the panel narrows to the window less its margins.
        QTest::newRow("narrow window") << 300.0 << 200.0 << 500.0 << 276.0 << 12.0 << 464.0;
        // Before there is a window, width and height stop at 0 instead of going negative, and the
        // left margin wins over the right one.
        QTest::newRow("no window") << 0.0 << 0.0 << 0.0 << 0.0 << 12.0 << 0.0;
        // A short window: never a negative height, the content scrolls.
        QTest::newRow("short window") << 800.0 << 400.0 << 20.0 << 360.0 << 220.0 << 0.0;
    }

    void thePanelFitsEveryWindow()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, buttonCentreX);
        QFETCH(double, buttonTop);
        QFETCH(double, width);
        QFETCH(double, left);
        QFETCH(double, maxHeight);
        QCOMPARE(OutputPickerModel::panelWidth(windowWidth), width);
        // The left edge is given the window's width, not the panel's, and has to come to the same
        // panel width as the line above.
        QCOMPARE(OutputPickerModel::panelLeft(buttonCentreX, windowWidth), left);
        QCOMPARE(OutputPickerModel::panelMaxHeight(buttonTop), maxHeight);
    }

    void thePopoverGrowsFromBelowTheButton()
    {
        // The popover grows from the button's x on the window's bottom edge. The x is held inside
        // the window, so -20 becomes 0 on the next line.
        QCOMPARE(OutputPickerModel::scaleOrigin(340, 1360, 860), QPointF(340, 860));
        QCOMPARE(OutputPickerModel::scaleOrigin(-20, 1360, 860), QPointF(0, 860));
        QCOMPARE(OutputPickerModel::transitionScale(0, true), 0.92);
        QCOMPARE(OutputPickerModel::transitionScale(1, true), 1.0);
        QCOMPARE(OutputPickerModel::transitionScale(1, false), 1.0);
        // Opening overshoots before it settles; closing shrinks slowly first.
        QVERIFY(OutputPickerModel::transitionScale(0.7, true) > 1.0);
        // An even run from 0.92 to 1 would be at 0.944 here, so the bound proves that closing
        // follows a curve.
        QVERIFY(OutputPickerModel::transitionScale(0.3, false) < 0.925);
        QCOMPARE(OutputPickerModel::transitionOpacity(0), 0.0);
        QCOMPARE(OutputPickerModel::transitionOpacity(1), 1.0);
    }
};

// Starts the tests with a QCoreApplication and no GUI, which is enough for the models and needs no
// display. The .moc include has to stay below the class, because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(OutputPickerTest)
#include "output_picker_test.moc"
