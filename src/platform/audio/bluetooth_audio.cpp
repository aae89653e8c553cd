#include "platform/audio/bluetooth_audio.h"

#include "platform/audio/audio_devices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

#include <QCoroDBusPendingCall>

#include <algorithm>

namespace {

const QString BluezService = QStringLiteral("org.bluez");
const QString DeviceInterface = QStringLiteral("org.bluez.Device1");

// The 16-bit short forms of the audio-sink profiles, within the Bluetooth base UUID.
const QStringList AudioProfiles{
    QStringLiteral("0000110b"), // A2DP audio sink
    QStringLiteral("0000110d"), // A2DP
    QStringLiteral("00001108"), // headset
    QStringLiteral("00001131"), // headset (HS)
    QStringLiteral("0000111e"), // hands-free
};

using ManagedObjects = QList<std::pair<QString, QHash<QString, QVariantMap>>>;

// a{oa{sa{sv}}}, read by hand: a hostile or odd reply gives what could be read, never a crash.
ManagedObjects readManagedObjects(const QDBusArgument &argument)
{
    ManagedObjects objects;
    if (argument.currentType() != QDBusArgument::MapType)
        return objects;
    argument.beginMap();
    while (!argument.atEnd()) {
        argument.beginMapEntry();
        QDBusObjectPath path;
        argument >> path;
        QHash<QString, QVariantMap> interfaces;
        if (argument.currentType() == QDBusArgument::MapType) {
            argument.beginMap();
            while (!argument.atEnd()) {
                argument.beginMapEntry();
                QString name;
                QVariantMap properties;
                argument >> name >> properties;
                interfaces.insert(name, properties);
                argument.endMapEntry();
            }
            argument.endMap();
        }
        objects.append({path.path(), interfaces});
        argument.endMapEntry();
    }
    argument.endMap();
    return objects;
}

QStringList stringList(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::ArrayType)
            argument >> list;
        return list;
    }
    return value.toStringList();
}

} // namespace

BluetoothAudio::BluetoothAudio(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

bool BluetoothAudio::isAudioProfile(const QString &uuid)
{
    const QString lower = uuid.toLower();
    return lower.endsWith(QLatin1String("-0000-1000-8000-00805f9b34fb")) && AudioProfiles.contains(lower.left(8));
}

QCoro::Task<QList<BluetoothAudioDevice>> BluetoothAudio::listBluetoothAudioDevicesOrEmpty()
{
    QList<BluetoothAudioDevice> devices;
    if (!m_bus.isConnected())
        co_return devices;
    const QDBusMessage request = QDBusMessage::createMethodCall(BluezService, QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    QPointer<BluetoothAudio> self(this);
    QDBusPendingCall call = m_bus.asyncCall(request, ListTimeoutMs);
    const QDBusMessage reply = co_await call;
    if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
        || !reply.arguments().constFirst().canConvert<QDBusArgument>())
        co_return devices;

    const QList<AudioOutput> outputs = AudioDevices::listAudioOutputsOrEmpty();
    for (const auto &[path, interfaces] : readManagedObjects(reply.arguments().constFirst().value<QDBusArgument>())) {
        const auto found = interfaces.constFind(DeviceInterface);
        if (found == interfaces.constEnd())
            continue;
        const QVariantMap &properties = *found;
        if (!properties.value(QStringLiteral("Paired")).toBool())
            continue;
        const QStringList uuids = stringList(properties.value(QStringLiteral("UUIDs")));
        if (std::none_of(uuids.begin(), uuids.end(), isAudioProfile))
            continue;
        BluetoothAudioDevice device;
        device.name = properties.value(QStringLiteral("Alias")).toString();
        if (device.name.isEmpty())
            device.name = properties.value(QStringLiteral("Name")).toString();
        device.address = properties.value(QStringLiteral("Address")).toString();
        if (device.name.isEmpty())
            device.name = device.address;
        device.connected = properties.value(QStringLiteral("Connected")).toBool();
        device.deviceIds = {path};
        for (const AudioOutput &output : outputs) {
            if (device.ownsOutputId(output.id))
                device.endpointIds.append(output.id);
        }
        devices.append(device);
    }
    std::sort(devices.begin(), devices.end(), [](const BluetoothAudioDevice &a, const BluetoothAudioDevice &b) {
        return a.name < b.name;
    });
    co_return devices;
}

QCoro::Task<bool> BluetoothAudio::connectBluetoothAudioDevice(BluetoothAudioDevice device)
{
    QPointer<BluetoothAudio> self(this);
    for (const QString &id : device.deviceIds) {
        if (!self || !m_bus.isConnected())
            co_return false;
        // Ids are object paths; anything else is nothing BlueZ could have given.
        static const QRegularExpression objectPath(QStringLiteral("^/([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)?$"));
        if (!objectPath.match(id).hasMatch())
            continue;
        const QDBusMessage request = QDBusMessage::createMethodCall(BluezService, id, DeviceInterface,
                                                                    QStringLiteral("Connect"));
        QDBusPendingCall call = m_bus.asyncCall(request, ConnectTimeoutMs);
        const QDBusMessage reply = co_await call;
        if (reply.type() == QDBusMessage::ReplyMessage)
            co_return true;
        // Connected already (a race with the desktop's own reconnect) is what was asked for.
        if (reply.errorName() == QLatin1String("org.bluez.Error.AlreadyConnected"))
            co_return true;
    }
    co_return false;
}
