#include "platform/audio/audio_devices.h"

#include "platform/audio/default_output_watcher.h"

#include <QMediaDevices>

#include <algorithm>

QList<AudioOutput> AudioDevices::listAudioOutputs()
{
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    // QtMultimedia keeps the default it saw at start; the server's own word follows the desktop.
    const QString serverDefault = DefaultOutputWatcher::shared()->defaultSinkName();
    const QByteArray defaultId = serverDefault.isEmpty() ? QMediaDevices::defaultAudioOutput().id() : serverDefault.toUtf8();
    QList<AudioOutput> outputs;
    for (int i = 0; i < devices.size(); ++i) {
        const QAudioDevice &device = devices.at(i);
        outputs.append(outputFor(QString::fromUtf8(device.id()), device.description(),
                                 !defaultId.isEmpty() && device.id() == defaultId, i));
    }
    std::stable_sort(outputs.begin(), outputs.end(), [](const AudioOutput &a, const AudioOutput &b) {
        if (a.isDefault != b.isDefault)
            return a.isDefault;
        return a.name < b.name;
    });
    return outputs;
}

std::optional<AudioOutput> AudioDevices::findOutput(const QString &id)
{
    for (const AudioOutput &output : listAudioOutputs()) {
        if (output.id == id)
            return output;
    }
    return std::nullopt;
}

QAudioDevice AudioDevices::deviceFor(const QString &id)
{
    const QByteArray wanted = id.toUtf8();
    for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
        if (device.id() == wanted)
            return device;
    }
    return QAudioDevice();
}

AudioOutput AudioDevices::outputFor(const QString &id, const QString &description, bool isDefault, int position)
{
    AudioOutput output;
    output.id = id;
    output.name = description.trimmed().isEmpty() ? QStringLiteral("Sound output ") + QString::number(position + 1)
                                                  : description;
    output.kind = classifyAudioOutput(id, description);
    output.isDefault = isDefault;
    output.present = true;
    return output;
}

AudioOutputKind AudioDevices::classifyAudioOutput(const QString &id, const QString &description)
{
    const QString lowerId = id.toLower();
    const QString lowerName = description.toLower();
    const auto either = [&](const char *word) {
        return lowerId.contains(QLatin1String(word)) || lowerName.contains(QLatin1String(word));
    };
    // PulseAudio names BlueZ sinks bluez_sink.<address>..., PipeWire bluez_output.<address>...
    if (lowerId.startsWith(QLatin1String("bluez_")) || lowerName.contains(QLatin1String("bluetooth")))
        return AudioOutputKind::Bluetooth;
    if (either("headphone") || either("headset"))
        return AudioOutputKind::Headphones;
    if (either("hdmi") || either("displayport") || lowerName.contains(QLatin1String("display")))
        return AudioOutputKind::Tv;
    if (either("speaker"))
        return AudioOutputKind::Speakers;
    return AudioOutputKind::Other;
}
