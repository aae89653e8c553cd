#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One paired Bluetooth audio device as BlueZ knows it.
struct BluetoothAudioDevice
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool connected MEMBER connected)
    Q_PROPERTY(QStringList deviceIds MEMBER deviceIds)
    Q_PROPERTY(QStringList endpointIds MEMBER endpointIds)
    Q_PROPERTY(QString address MEMBER address)

public:
    QString name;
    bool connected = false;
    // BlueZ object paths of the device, tried in order by a reconnect.
    QStringList deviceIds;
    // Ids of the outputs the sound server has for the device now (none while it is not connected).
    QStringList endpointIds;
    QString address; // "00:11:22:33:44:55"

    // An output of this device: the sound server names BlueZ sinks after the device's address.
    bool ownsOutputId(const QString &outputId) const;
    // "Tally Buds [not connected, 1 driver(s)]"
    QString toString() const;

    friend bool operator==(const BluetoothAudioDevice &, const BluetoothAudioDevice &) = default;
};
