/*
 * Checks how AudioDevices sorts sound outputs into kinds, names them, lists them and finds them by
 * id. The kind and naming tests pass plain strings in, so they give the same answer on any
 * machine. The listing and lookup tests ask the running system instead and expect the sinks
 * present in a scripts/test run.
 */
#include "platform/audio/audio_devices.h"

#include <QTest>

// Lets the enum travel inside a QVariant, which is how QTest carries a column's values from
// addColumn to QFETCH.
Q_DECLARE_METATYPE(AudioOutputKind)

class AudioDevicesTest : public QObject
{
    Q_OBJECT
private slots:
    void kindFromNameAndDescription_data();
    void kindFromNameAndDescription();
    void outputWithoutDescriptionGetsANumber();
    void listsTheNullSinksDefaultFirst();
    void findsOutputsById();
};

// Each row pairs an id with a description, and the hint may sit in either. "USB headset" is known
// by its id alone, "headphones port" by its description alone. Where hints compete the row fixes
// the winner: a bluez id described as a headset is Bluetooth, not Headphones.
void AudioDevicesTest::kindFromNameAndDescription_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<AudioOutputKind>("kind");
    QTest::newRow("PulseAudio BlueZ sink") << "bluez_sink.00_11_22_33_44_55.a2dp_sink" << "Tally Buds" << AudioOutputKind::Bluetooth;
    QTest::newRow("PipeWire BlueZ headset: Bluetooth wins") << "bluez_output.00_11_22_33_44_55.1" << "Tally Headset" << AudioOutputKind::Bluetooth;
    QTest::newRow("Bluetooth in the description") << "sink-7" << "Bluetooth speaker" << AudioOutputKind::Bluetooth;
    QTest::newRow("USB headset") << "alsa_output.usb-Tally_Headset-00.analog-stereo" << "USB Audio" << AudioOutputKind::Headphones;
    QTest::newRow("headphones port") << "alsa_output.pci.analog-stereo" << "Headphones - Built-in Audio" << AudioOutputKind::Headphones;
    QTest::newRow("HDMI") << "alsa_output.pci-0000_00_1f.3.hdmi-stereo" << "Built-in Audio" << AudioOutputKind::Tv;
    QTest::newRow("DisplayPort") << "alsa_output.pci.displayport" << "Monitor" << AudioOutputKind::Tv;
    QTest::newRow("display in the description") << "sink-3" << "LG display audio" << AudioOutputKind::Tv;
    QTest::newRow("speakers") << "alsa_output.pci.analog-stereo" << "Speakers - Built-in Audio" << AudioOutputKind::Speakers;
    QTest::newRow("nothing known") << "alsa_output.pci.analog-stereo" << "Built-in Audio Analog Stereo" << AudioOutputKind::Other;
}

void AudioDevicesTest::kindFromNameAndDescription()
{
    QFETCH(QString, id);
    QFETCH(QString, description);
    QFETCH(AudioOutputKind, kind);
    QCOMPARE(AudioDevices::classifyAudioOutput(id, description), kind);
}

void AudioDevicesTest::outputWithoutDescriptionGetsANumber()
{
    // A description of blanks counts as none, so the name is made from the last argument, which
    // counts from zero: 2 gives "Sound output 3".
    const AudioOutput output = AudioDevices::outputFor(QStringLiteral("sink-x"), QStringLiteral("  "), false, 2);
    QCOMPARE(output.name, QStringLiteral("Sound output 3"));
    QCOMPARE(output.toString(), QStringLiteral("Sound output 3 [AudioOutputKind.other, present]"));
}

void AudioDevicesTest::listsTheNullSinksDefaultFirst()
{
    const QList<AudioOutput> outputs = AudioDevices::listAudioOutputs();
    QStringList shown;
    for (const AudioOutput &output : outputs)
        shown.append(output.toString());
    // Five is the default plus the four expected below. This also guards the first() calls, which
    // need a list that isn't empty.
    QVERIFY2(outputs.size() >= 5, qPrintable(shown.join(QLatin1Char('\n')) + QStringLiteral("\nrun this through scripts/test")));
    QCOMPARE(outputs.first().id, QStringLiteral("tallowen_speakers"));
    QCOMPARE(outputs.first().toString(), QStringLiteral("Speakers [AudioOutputKind.speakers, default, present]"));
    // Starts at 2 because the default at 0 stands outside the name order. The comparison is by
    // character code, so "TV" comes before "Tally Buds" ('V' is below 'a').
    for (int i = 2; i < outputs.size(); ++i)
        QVERIFY(outputs.at(i - 1).name <= outputs.at(i).name);
    const QStringList expected{
        QStringLiteral("Built-in Audio Digital Stereo (HDMI) [AudioOutputKind.tv, present]"),
        QStringLiteral("Tally Buds [AudioOutputKind.bluetooth, present]"),
        QStringLiteral("TV [AudioOutputKind.tv, present]"),
        QStringLiteral("USB Headset Analog Stereo [AudioOutputKind.headphones, present]"),
    };
    // Only presence is checked, so further outputs on the machine do no harm.
    for (const QString &entry : expected)
        QVERIFY2(shown.contains(entry), qPrintable(shown.join(QLatin1Char('\n'))));
}

void AudioDevicesTest::findsOutputsById()
{
    const auto buds = AudioDevices::findOutput(QStringLiteral("bluez_sink.00_11_22_33_44_55.a2dp_sink"));
    // Has to come before the uses of buds-> below: a failed QVERIFY leaves the test at once.
    QVERIFY(buds);
    QCOMPARE(buds->name, QStringLiteral("Tally Buds"));
    QVERIFY(!buds->isDefault);
    QVERIFY(!AudioDevices::deviceFor(buds->id).isNull());
    QVERIFY(!AudioDevices::findOutput(QStringLiteral("no_such_sink")));
    // An unknown id gives a null device, not the default one, so a caller can tell that the output
    // is gone.
    QVERIFY(AudioDevices::deviceFor(QStringLiteral("no_such_sink")).isNull());
}

QTEST_GUILESS_MAIN(AudioDevicesTest)
#include "audio_devices_test.moc"
