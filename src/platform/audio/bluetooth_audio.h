#pragma once

#include "platform/audio/bluetooth_audio_device.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

#include <QCoroTask>

// Paired Bluetooth audio devices from BlueZ on the system bus, and their reconnection. Every call
// is asynchronous with a time-out (a reconnect can take seconds), so the UI thread never waits on
// BlueZ; a missing or failing BlueZ gives an empty list or false.
class BluetoothAudio : public QObject
{
    Q_OBJECT
public:
    explicit BluetoothAudio(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    static constexpr int ListTimeoutMs = 5000;
    static constexpr int ConnectTimeoutMs = 20000;

    // Paired devices with an audio profile, sorted by name; empty on any failure.
    QCoro::Task<QList<BluetoothAudioDevice>> listBluetoothAudioDevicesOrEmpty();
    // Asks BlueZ to connect the device through each of its ids in turn; true on the first that
    // BlueZ accepts. False at once for a device without ids.
    QCoro::Task<bool> connectBluetoothAudioDevice(BluetoothAudioDevice device);

    // A profile UUID of sound output: A2DP sink, headset or hands-free.
    static bool isAudioProfile(const QString &uuid);

private:
    QDBusConnection m_bus;
};
