// Reconnecting a paired Bluetooth device from the "Play on" panel: BlueZ (python3-dbusmock on a
// private bus) takes the request, the panel looks for the device's output every 500 ms on the
// manual clock, and chooses it once the sound server has it (the test session's Bluetooth sink
// "bluez_sink.00_11_22_33_44_55.a2dp_sink"), or says the device could not connect after 30 looks.

#include "app/store/app_store.h"
#include "platform/audio/audio_outputs.h"
#include "support/bluez_mock.h"
#include "support/store_fixture.h"
#include "ui/nowplaying/output_picker_model.h"

#include <QDBusObjectPath>
#include <QTest>

#include <memory>

namespace {

const QString BudsAddress = QStringLiteral("00:11:22:33:44:55");
const QString BudsSink = QStringLiteral("bluez_sink.00_11_22_33_44_55.a2dp_sink");

} // namespace

class OutputPickerBluetoothTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_bluez.start(), "python3-dbusmock did not start BlueZ on a private bus");
        m_buds = m_bluez.addDevice(BudsAddress, QStringLiteral("Tally Buds"), {BluezMock::audioSinkUuid()}, true);
        // A speaker the sound server never gets an output for.
        m_attic = m_bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("Attic Speaker"), {BluezMock::audioSinkUuid()}, true);
        QVERIFY(!m_buds.isEmpty() && !m_attic.isEmpty());
    }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        m_fixture->makeAudioOutputs = [this] { return std::make_unique<AudioOutputs>(m_bluez.connection()); };
        m_fixture->reload();
        m_picker = std::make_unique<OutputPickerModel>(m_fixture->clock);
        m_picker->setStore(&m_fixture->store());
        m_picker->refresh();
        QTRY_VERIFY(!m_picker->loading());
        QCOMPARE(m_picker->bluetoothRows()->count(), 2);
        m_timersAtRest = m_fixture->clock.pendingTimers();
    }

    void cleanup()
    {
        m_picker.reset();
        m_fixture.reset();
    }

    void aReconnectedDeviceBecomesTheChosenOutput()
    {
        const OutputPickerRow row = m_picker->bluetoothRows()->row(QStringLiteral("Tally Buds"));
        QCOMPARE(row.subtitle, QStringLiteral("Paired · tap to connect"));
        const int connects = m_bluez.callCount(m_buds, QStringLiteral("Connect"));
        m_picker->connectBluetooth(QStringLiteral("Tally Buds"));
        QCOMPARE(m_picker->connectingName(), QStringLiteral("Tally Buds"));
        QCOMPARE(m_picker->bluetoothRows()->row(QStringLiteral("Tally Buds")).subtitle, QStringLiteral("Connecting…"));
        // Every Bluetooth row waits while one connects.
        QVERIFY(!m_picker->bluetoothRows()->row(QStringLiteral("Attic Speaker")).enabled);
        QTRY_COMPARE(m_bluez.callCount(m_buds, QStringLiteral("Connect")), connects + 1);

        // Nothing is looked for before the first 500 ms have passed.
        waitForPoll();
        m_fixture->clock.advance(499);
        QVERIFY(m_fixture->player->selectedOutputs.isEmpty());
        m_fixture->clock.advance(1);
        QTRY_VERIFY(m_picker->connectingName().isEmpty());
        QTRY_COMPARE(m_fixture->player->selectedOutputs, (QList<std::optional<QString>>{BudsSink}));
        QTRY_COMPARE(m_fixture->store().audioOutput(), std::optional<QString>(BudsSink));
        disconnectDevice(m_buds);
    }

    void aDeviceWithoutAnOutputAfter30LooksSaysSo()
    {
        m_picker->connectBluetooth(QStringLiteral("Attic Speaker"));
        for (int poll = 1; poll <= OutputPickerModel::BluetoothPolls; ++poll) {
            waitForPoll();
            QCOMPARE(m_picker->connectingName(), QStringLiteral("Attic Speaker"));
            m_fixture->clock.advance(OutputPickerModel::BluetoothPollMs);
        }
        QTRY_VERIFY(m_picker->connectingName().isEmpty());
        QCOMPARE(m_picker->bluetoothRows()->row(QStringLiteral("Attic Speaker")).subtitle,
                 QStringLiteral("Couldn’t connect. Make sure it’s switched on and nearby."));
        QVERIFY(m_fixture->player->selectedOutputs.isEmpty());
        QVERIFY(!m_fixture->store().audioOutput());
        disconnectDevice(m_attic);
    }

    void aRefusedReconnectSaysSoAtOnce()
    {
        // A device that BlueZ forgets after it was listed refuses the reconnect.
        const QString gone = m_bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:09"), QStringLiteral("Garden Speaker"),
                                               {BluezMock::audioSinkUuid()}, true);
        QVERIFY(!gone.isEmpty());
        m_picker->refresh();
        QTRY_COMPARE(m_picker->bluetoothRows()->count(), 3);
        QVERIFY(m_bluez.call(QStringLiteral("/org/bluez/hci0"), QStringLiteral("org.bluez.Adapter1"), QStringLiteral("RemoveDevice"),
                             {QVariant::fromValue(QDBusObjectPath(gone))}));
        m_picker->connectBluetooth(QStringLiteral("Garden Speaker"));
        QTRY_VERIFY(m_picker->connectingName().isEmpty());
        QCOMPARE(m_picker->bluetoothRows()->row(QStringLiteral("Garden Speaker")).subtitle,
                 QStringLiteral("Couldn’t connect. Make sure it’s switched on and nearby."));
        // No look was set: the refusal says so at once.
        QCOMPARE(m_fixture->clock.pendingTimers(), m_timersAtRest);
        QVERIFY(m_fixture->player->selectedOutputs.isEmpty());
    }

    void closingThePanelWhileLookingChoosesNothing()
    {
        m_picker->connectBluetooth(QStringLiteral("Tally Buds"));
        waitForPoll();
        m_picker->setShown(false);
        m_fixture->clock.advance(30 * OutputPickerModel::BluetoothPollMs);
        QTest::qWait(50);
        QVERIFY(m_fixture->player->selectedOutputs.isEmpty());
        QVERIFY(!m_fixture->store().audioOutput());
        disconnectDevice(m_buds);
    }

private:
    // Waits until the panel has set its next 500 ms look on the clock.
    void waitForPoll()
    {
        QTRY_VERIFY(m_fixture->clock.nextDueMs() == m_fixture->clock.nowMs() + OutputPickerModel::BluetoothPollMs);
    }

    // The next test finds the device as it was: paired, not connected.
    void disconnectDevice(const QString &path)
    {
        m_bluez.call(path, QStringLiteral("org.bluez.Device1"), QStringLiteral("Disconnect"), {});
        QVERIFY(m_bluez.call(path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                             {QStringLiteral("org.bluez.Device1"), QVariantMap{{QStringLiteral("Connected"), false}}}));
    }

    BluezMock m_bluez;
    QString m_buds;
    QString m_attic;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<OutputPickerModel> m_picker;
    int m_timersAtRest = 0;
};

QTEST_GUILESS_MAIN(OutputPickerBluetoothTest)
#include "output_picker_bluetooth_test.moc"
