/*
 * Runs a private message bus and a Python process that plays the Bluetooth daemon on it, then
 * steers that process with blocking D-Bus calls. start() has to succeed first: it reads the bus
 * address, passes it to the mock and opens the connection that every later call looks up by name.
 * A failed step, an error reply or a timeout comes back as false, an empty path or -1.
 */
#include "support/bluez_mock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <QVariantMap>

namespace {

const QString Bluez = QStringLiteral("org.bluez");
const QString MockInterface = QStringLiteral("org.bluez.Mock");

// dbusmock belongs to the system's Python, not to whichever python3 comes first on the PATH.
QString systemPython()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

} // namespace

// Qt keeps connection names per process, so the object's own address goes into the name and two
// mocks alive together do not share a bus.
BluezMock::BluezMock()
    : m_connectionName(QStringLiteral("bluez-mock-%1").arg(quintptr(this)))
{
}

BluezMock::~BluezMock()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    // The mock goes before the bus it is connected to. Each process gets three seconds to end by
    // itself before it is killed, and the last wait returns at once if it has already gone.
    for (QProcess *process : {&m_mock, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool BluezMock::start()
{
    // --nofork keeps the daemon our direct child, so the destructor can end it; the printed
    // address arrives on its standard output.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(5000))
        return false;
    // Waits for a whole line, so that half an address is never read.
    if (!QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 5000))
        return false;
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables name the private bus, so a lookup of either the session or the system bus in
    // the mock ends up here.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(environment);
    // Python's own errors, such as a missing module, show up in the test output.
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_mock.start(systemPython(), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                                  QStringLiteral("--template"), QStringLiteral("bluez5")});
    if (!m_mock.waitForStarted(5000))
        return false;

    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected())
        return false;
    // A started process has not necessarily claimed its bus name yet, and calls sent before that
    // would find no such service.
    if (!QTest::qWaitFor([&bus] { return bus.interface()->isServiceRegistered(Bluez).value(); }, 15000))
        return false;
    return call(QStringLiteral("/"), MockInterface, QStringLiteral("AddAdapter"),
                {QStringLiteral("hci0"), QStringLiteral("tallowen-test")});
}

QDBusConnection BluezMock::connection() const
{
    return QDBusConnection(m_connectionName);
}

bool BluezMock::call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Bluez, path, interface, method);
    message.setArguments(arguments);
    // Blocks this thread without running its event loop. After ten seconds without an answer the
    // reply is an error message, hence false.
    const QDBusMessage reply = connection().call(message, QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString BluezMock::addDevice(const QString &address, const QString &name, const QStringList &uuids, bool paired)
{
    // Sent by hand instead of through call(), because the reply carries the new object's path,
    // which call() would drop.
    QDBusMessage message = QDBusMessage::createMethodCall(Bluez, QStringLiteral("/"), MockInterface, QStringLiteral("AddDevice"));
    message.setArguments({QStringLiteral("hci0"), address, name});
    const QDBusMessage reply = connection().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    const QString path = reply.arguments().constFirst().toString();
    if (paired && !call(QStringLiteral("/"), MockInterface, QStringLiteral("PairDevice"), {QStringLiteral("hci0"), address, 0x240404}))
        return QString();
    // Pairing gives a phone's profiles; the device's own replace them.
    QVariantMap properties{{QStringLiteral("UUIDs"), uuids}};
    if (!call(path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
              {QStringLiteral("org.bluez.Device1"), properties}))
        return QString();
    return path;
}

// Gives -1 when the question itself fails, so that a test can tell this from 0, a method that was
// not called.
int BluezMock::callCount(const QString &path, const QString &method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Bluez, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                          QStringLiteral("GetMethodCalls"));
    message.setArguments({method});
    const QDBusMessage reply = connection().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    // The reply is an array of structures, which Qt leaves undecoded. Being const, `calls` picks
    // the reading overloads of beginArray() and beginStructure().
    const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        calls.beginStructure();
        quint64 time = 0;
        QVariantList arguments;
        // Both fields are read although only the count matters, since reading is what moves on to
        // the next entry: two recorded calls make two passes and return 2.
        calls >> time >> arguments;
        calls.endStructure();
        ++count;
    }
    calls.endArray();
    return count;
}
