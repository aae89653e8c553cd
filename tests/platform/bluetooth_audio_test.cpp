/*
 * Runs BluetoothAudio against a mock BlueZ on a private bus, and checks which devices it lists,
 * how it connects them and how it matches them to sound outputs. One mock serves the whole run:
 * initTestCase fills it, and its state carries over from test to test, so a test that connects a
 * device disconnects it again. The coroutines are run to their end with QCoro::waitFor, which
 * keeps the event loop turning meanwhile.
 */
#include "platform/audio/bluetooth_audio.h"

#include "support/bluez_mock.h"

#include <QDBusConnection>
#include <QVariantMap>
#include <QTest>

#include <QCoroTask>

namespace {

// Written with colons, as BlueZ gives it, while the sink ids below carry the same address with
// underscores. Matching the two forms is part of what is tested.
const QString BudsAddress = QStringLiteral("00:11:22:33:44:55");


} // namespace

class BluetoothAudioTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsPairedAudioDevicesByName();
    void reconnectsThroughBlueZ();
    void refusedOrMissingGivesFalse();
    void noBlueZGivesNothing();
    void profilesAndOutputs_data();
    void profilesAndOutputs();

private:
    BluezMock m_bluez;
    // The D-Bus object paths addDevice returned. They serve both as device ids for BluetoothAudio
    // and as targets for direct calls to the mock.
    QString m_buds;
    QString m_speaker;
};

void BluetoothAudioTest::initTestCase()
{
    // A failure here makes QTest skip the other tests, so they can rely on the mock and on both
    // paths.
    QVERIFY2(m_bluez.start(), "python3-dbusmock did not start BlueZ on a private bus");
    // Two audio profiles on one device must still give one entry in the list. The buds are also
    // added before the speaker though their name sorts after it, so the order of adding can't pass
    // for the order by name.
    m_buds = m_bluez.addDevice(BudsAddress, QStringLiteral("Tally Buds"),
                               {BluezMock::audioSinkUuid(), BluezMock::handsFreeUuid()}, true);
    m_speaker = m_bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("Attic Speaker"), {BluezMock::audioSinkUuid()}, true);
    QVERIFY(!m_buds.isEmpty());
    QVERIFY(!m_speaker.isEmpty());
    // Not audio, and not paired: neither is listed.
    QVERIFY(!m_bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("Phone"), {BluezMock::phoneBookUuid()}, true).isEmpty());
    // Each of these two fails just one condition: the phone is paired but has no audio profile,
    // the stranger has one but isn't paired.
    QVERIFY(!m_bluez.addDevice(QStringLiteral("AA:BB:CC:DD:EE:03"), QStringLiteral("Stranger"), {BluezMock::audioSinkUuid()}, false).isEmpty());
}

void BluetoothAudioTest::listsPairedAudioDevicesByName()
{
    BluetoothAudio bluetooth(m_bluez.connection());
    const QList<BluetoothAudioDevice> devices = QCoro::waitFor(bluetooth.listBluetoothAudioDevicesOrEmpty());
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).toString(), QStringLiteral("Attic Speaker [not connected, 1 driver(s)]"));
    QCOMPARE(devices.at(1).name, QStringLiteral("Tally Buds"));
    QCOMPARE(devices.at(1).deviceIds, QStringList{m_buds});
    QCOMPARE(devices.at(1).address, BudsAddress);
    // The test rig's BlueZ sink carries the buds' address.
    QCOMPARE(devices.at(1).endpointIds, QStringList{QStringLiteral("bluez_sink.00_11_22_33_44_55.a2dp_sink")});
    // A paired device with no sink of its address is still listed, with no endpoints.
    QVERIFY(devices.at(0).endpointIds.isEmpty());
}

void BluetoothAudioTest::reconnectsThroughBlueZ()
{
    BluetoothAudio bluetooth(m_bluez.connection());
    QList<BluetoothAudioDevice> devices = QCoro::waitFor(bluetooth.listBluetoothAudioDevicesOrEmpty());
    QCOMPARE(devices.size(), 2);
    QVERIFY(!devices.at(1).connected);

    // Counted relative to the calls made so far, so the check holds whatever ran before.
    const int before = m_bluez.callCount(m_buds, QStringLiteral("Connect"));
    QVERIFY(QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(devices.at(1))));
    QCOMPARE(m_bluez.callCount(m_buds, QStringLiteral("Connect")), before + 1);
    // The mock's Connect does not update its property table; BlueZ would. Set it as BlueZ does.
    QVERIFY(m_bluez.call(m_buds, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                         {QStringLiteral("org.bluez.Device1"), QVariantMap{{QStringLiteral("Connected"), true}}}));
    // The list is read afresh, because the earlier one holds the state from before the connection.
    devices = QCoro::waitFor(bluetooth.listBluetoothAudioDevicesOrEmpty());
    QCOMPARE(devices.at(1).toString(), QStringLiteral("Tally Buds [connected, 1 driver(s)]"));
    QVERIFY(!devices.at(0).connected);
    // Connected already (BlueZ answers AlreadyConnected) is what was asked for.
    QVERIFY(QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(devices.at(1))));
    // Puts back both the mock's connection and its property table, since the next tests use the
    // same buds.
    QVERIFY(m_bluez.call(m_buds, QStringLiteral("org.bluez.Device1"), QStringLiteral("Disconnect"), {}));
    QVERIFY(m_bluez.call(m_buds, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                         {QStringLiteral("org.bluez.Device1"), QVariantMap{{QStringLiteral("Connected"), false}}}));
}

void BluetoothAudioTest::refusedOrMissingGivesFalse()
{
    BluetoothAudio bluetooth(m_bluez.connection());
    BluetoothAudioDevice none;
    none.name = QStringLiteral("Nothing");
    // With no device ids there is nothing to try, and that counts as failure.
    QVERIFY(!QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(none)));

    BluetoothAudioDevice gone = none;
    // One is a well-formed path that the mock has no device for, the other isn't an object path at
    // all. Both must end in false.
    gone.deviceIds = {QStringLiteral("/org/bluez/hci0/dev_AA_AA_AA_AA_AA_AA"), QStringLiteral("not a path")};
    QVERIFY(!QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(gone)));

    // The first id that works wins.
    gone.deviceIds.append(m_speaker);
    // The speaker stands third, so this passes only if two failures in a row don't stop the
    // search.
    QVERIFY(QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(gone)));
    QVERIFY(m_bluez.call(m_speaker, QStringLiteral("org.bluez.Device1"), QStringLiteral("Disconnect"), {}));
}

void BluetoothAudioTest::noBlueZGivesNothing()
{
    // A bus without BlueZ: the session bus of the test run.
    BluetoothAudio bluetooth(QDBusConnection::sessionBus());
    QVERIFY(QCoro::waitFor(bluetooth.listBluetoothAudioDevicesOrEmpty()).isEmpty());
    BluetoothAudioDevice device;
    // A path that is real on the mock's bus but leads nowhere on this one.
    device.deviceIds = {m_buds};
    QVERIFY(!QCoro::waitFor(bluetooth.connectBluetoothAudioDevice(device)));

    // QtDBus gives a disconnected connection for a name that was never registered. Listing over it
    // must come back empty too.
    BluetoothAudio unconnected(QDBusConnection(QStringLiteral("no-such-connection")));
    QVERIFY(QCoro::waitFor(unconnected.listBluetoothAudioDevicesOrEmpty()).isEmpty());
}

void BluetoothAudioTest::profilesAndOutputs_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<bool>("audio");
    QTest::newRow("A2DP sink") << "0000110b-0000-1000-8000-00805f9b34fb" << true;
    QTest::newRow("A2DP sink, capitals") << "0000110B-0000-1000-8000-00805F9B34FB" << true;
    QTest::newRow("hands-free") << "0000111e-0000-1000-8000-00805f9b34fb" << true;
    QTest::newRow("headset") << "00001108-0000-1000-8000-00805f9b34fb" << true;
    QTest::newRow("A2DP source (a phone)") << "0000110a-0000-1000-8000-00805f9b34fb" << false;
    // The first group is that of the A2DP sink, but the second is 1234 instead of 0000, so the
    // short number alone must not decide.
    QTest::newRow("not the base UUID") << "0000110b-1234-1000-8000-00805f9b34fb" << false;
    QTest::newRow("garbage") << "0000110b" << false;
}

void BluetoothAudioTest::profilesAndOutputs()
{
    QFETCH(QString, uuid);
    QFETCH(bool, audio);
    QCOMPARE(BluetoothAudio::isAudioProfile(uuid), audio);

    // Only the address is filled in, so ownership is decided from it and the output id, without
    // any bus.
    BluetoothAudioDevice buds;
    buds.address = BudsAddress;
    QVERIFY(buds.ownsOutputId(QStringLiteral("bluez_sink.00_11_22_33_44_55.a2dp_sink")));
    QVERIFY(buds.ownsOutputId(QStringLiteral("bluez_output.00_11_22_33_44_55.1")));
    // Differs from the buds in the last byte only, 56 against 55. The next id has the right
    // address but isn't a BlueZ output.
    QVERIFY(!buds.ownsOutputId(QStringLiteral("bluez_sink.00_11_22_33_44_56.a2dp_sink")));
    QVERIFY(!buds.ownsOutputId(QStringLiteral("alsa_output.00_11_22_33_44_55")));
    // A device without an address must own nothing, even an id whose address part is empty too.
    QVERIFY(!BluetoothAudioDevice().ownsOutputId(QStringLiteral("bluez_sink..a2dp_sink")));
}

QTEST_GUILESS_MAIN(BluetoothAudioTest)
#include "bluetooth_audio_test.moc"
