#include "platform/audio/bluetooth_audio_device.h"

bool BluetoothAudioDevice::ownsOutputId(const QString &outputId) const
{
    if (address.isEmpty() || !outputId.startsWith(QLatin1String("bluez_")))
        return false;
    QString underscored = address;
    underscored.replace(QLatin1Char(':'), QLatin1Char('_'));
    return outputId.contains(QLatin1Char('.') + underscored, Qt::CaseInsensitive);
}

QString BluetoothAudioDevice::toString() const
{
    return name + QStringLiteral(" [") + (connected ? QStringLiteral("connected") : QStringLiteral("not connected"))
        + QStringLiteral(", ") + QString::number(deviceIds.size()) + QStringLiteral(" driver(s)]");
}
