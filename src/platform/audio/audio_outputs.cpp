#include "platform/audio/audio_outputs.h"

#include "platform/audio/audio_devices.h"
#include "platform/audio/bluetooth_audio.h"

#include <QMediaDevices>

AudioOutputs::AudioOutputs(std::optional<QDBusConnection> bluetoothBus, QObject *parent)
    : AudioOutputsInterface(parent)
    , m_bluetoothBus(std::move(bluetoothBus))
    , m_devices(new QMediaDevices(this))
{
    connect(m_devices, &QMediaDevices::audioOutputsChanged, this, &AudioOutputsInterface::outputsChanged);
}

AudioOutputs::~AudioOutputs() = default;

QList<AudioOutput> AudioOutputs::outputs() const
{
    return AudioDevices::listAudioOutputsOrEmpty();
}

QCoro::Task<QList<BluetoothAudioDevice>> AudioOutputs::bluetoothDevices()
{
    return bluetooth().listBluetoothAudioDevicesOrEmpty();
}

QCoro::Task<bool> AudioOutputs::connectBluetoothDevice(BluetoothAudioDevice device)
{
    return bluetooth().connectBluetoothAudioDevice(std::move(device));
}

BluetoothAudio &AudioOutputs::bluetooth()
{
    if (!m_bluetooth)
        m_bluetooth = std::make_unique<BluetoothAudio>(m_bluetoothBus.value_or(QDBusConnection::systemBus()));
    return *m_bluetooth;
}
