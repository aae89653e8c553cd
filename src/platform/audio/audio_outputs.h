#pragma once

#include "platform/audio/audio_outputs_interface.h"

#include <QDBusConnection>

#include <memory>
#include <optional>

class BluetoothAudio;
class QMediaDevices;

// The outputs of the desktop's sound server (AudioDevices) and the paired Bluetooth devices of
// BlueZ (BluetoothAudio), for the screens. The system bus is reached only once Bluetooth is asked
// for.
class AudioOutputs : public AudioOutputsInterface
{
    Q_OBJECT

public:
    // `bluetoothBus` is where BlueZ answers; none for the system bus.
    explicit AudioOutputs(std::optional<QDBusConnection> bluetoothBus = std::nullopt, QObject *parent = nullptr);
    ~AudioOutputs() override;

    QList<AudioOutput> outputs() const override;
    QCoro::Task<QList<BluetoothAudioDevice>> bluetoothDevices() override;
    QCoro::Task<bool> connectBluetoothDevice(BluetoothAudioDevice device) override;

private:
    BluetoothAudio &bluetooth();

    std::optional<QDBusConnection> m_bluetoothBus;
    std::unique_ptr<BluetoothAudio> m_bluetooth;
    QMediaDevices *m_devices;
};
