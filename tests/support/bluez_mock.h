#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

// BlueZ as python3-dbusmock's bluez5 template plays it, on a private bus of its own (a
// dbus-daemon started here), so tests never touch the machine's system bus. One adapter "hci0".
class BluezMock
{
public:
    BluezMock();
    ~BluezMock();

    // False when dbus-daemon or python3-dbusmock is missing or does not come up.
    bool start();
    QDBusConnection connection() const;

    // A device with that address and name; paired with the given profile UUIDs when `paired`.
    // Its object path, empty on failure.
    QString addDevice(const QString &address, const QString &name, const QStringList &uuids, bool paired);
    // Calls a method of the mock, false on an error reply.
    bool call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments);

    // How often the object's method was called, as the mock recorded it.
    int callCount(const QString &path, const QString &method);

    static QString audioSinkUuid() { return QStringLiteral("0000110b-0000-1000-8000-00805f9b34fb"); }
    static QString handsFreeUuid() { return QStringLiteral("0000111e-0000-1000-8000-00805f9b34fb"); }
    static QString phoneBookUuid() { return QStringLiteral("0000112f-0000-1000-8000-00805f9b34fb"); }

private:
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    QString m_connectionName;
};
