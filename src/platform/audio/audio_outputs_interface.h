#pragma once

#include "platform/audio/audio_output.h"
#include "platform/audio/bluetooth_audio_device.h"

#include <QList>
#include <QObject>

#include <QCoroTask>

// The sound outputs as the output picker lists them: the sound server's outputs now, which it
// announces as they come and go, and the paired Bluetooth audio devices with their reconnection.
// Choosing an output is the Player's (AppStore.chooseAudioOutput). The AudioOutputs implements it.
class AudioOutputsInterface : public QObject
{
    Q_OBJECT
    // The default first, then by name; empty when the sound server does not answer.
    Q_PROPERTY(QList<AudioOutput> outputs READ outputs NOTIFY outputsChanged)

public:
    using QObject::QObject;

    virtual QList<AudioOutput> outputs() const = 0;
    // Paired devices with an audio profile, sorted by name; empty on any failure.
    virtual QCoro::Task<QList<BluetoothAudioDevice>> bluetoothDevices() = 0;
    // Asks the device to connect through each of its ids in turn; true on the first accepted.
    virtual QCoro::Task<bool> connectBluetoothDevice(BluetoothAudioDevice device) = 0;

Q_SIGNALS:
    void outputsChanged();
};
