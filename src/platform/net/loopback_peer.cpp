#include "platform/net/loopback_peer.h"

#include <QFile>
#include <QList>

#include <cstring>

#include <arpa/inet.h>
#include <unistd.h>

namespace {

// The kernel prints every 32-bit word of an address as it lies in memory, read as a host integer.
QString word(quint32 networkOrder)
{
    return QStringLiteral("%1").arg(networkOrder, 8, 16, QLatin1Char('0')).toUpper();
}

QString port(quint16 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QByteArray readTable(const QString &path)
{
    QFile file(path);
    // A proc file has no size: read until the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString LoopbackPeer::tableEntry(const QHostAddress &address, quint16 portNumber, bool ipv6Table)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (!ipv6Table) {
        if (!isV4)
            return {};
        return word(htonl(v4)) + QLatin1Char(':') + port(portNumber);
    }
    // IPv4 seen through an IPv6 socket is the mapped form ::ffff:a.b.c.d.
    Q_IPV6ADDR bytes = isV4 ? QHostAddress(QStringLiteral("::ffff:") + QHostAddress(v4).toString()).toIPv6Address()
                            : address.toIPv6Address();
    QString text;
    for (int i = 0; i < 16; i += 4) {
        quint32 inMemory = 0;
        std::memcpy(&inMemory, bytes.c + i, 4);
        text += word(inMemory);
    }
    return text + QLatin1Char(':') + port(portNumber);
}

std::optional<uint> LoopbackPeer::ownerIn(const QByteArray &table, const QString &localEnd, const QString &remoteEnd)
{
    if (localEnd.isEmpty() || remoteEnd.isEmpty())
        return std::nullopt;
    const QByteArray local = localEnd.toLatin1();
    const QByteArray remote = remoteEnd.toLatin1();
    const QList<QByteArray> lines = table.split('\n');
    // The first line names the columns: sl, local_address, rem_address, st, tx:rx, tr:when,
    // retrnsmt, uid, ...
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8 || fields[1] != local || fields[2] != remote)
            continue;
        bool ok = false;
        const uint uid = fields[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> LoopbackPeer::ownerOf(const QHostAddress &peerAddress, quint16 peerPort,
                                          const QHostAddress &localAddress, quint16 localPort)
{
    // The peer may have used an IPv4 socket or an IPv6 one.
    for (const bool ipv6 : {false, true}) {
        const QString peerEnd = tableEntry(peerAddress, peerPort, ipv6);
        const QString ourEnd = tableEntry(localAddress, localPort, ipv6);
        if (peerEnd.isEmpty() || ourEnd.isEmpty())
            continue;
        const QByteArray table = readTable(ipv6 ? QStringLiteral("/proc/net/tcp6") : QStringLiteral("/proc/net/tcp"));
        if (const std::optional<uint> owner = ownerIn(table, peerEnd, ourEnd))
            return owner;
    }
    return std::nullopt;
}

bool LoopbackPeer::isCurrentUser(const QHostAddress &peerAddress, quint16 peerPort, const QHostAddress &localAddress,
                                 quint16 localPort)
{
    const std::optional<uint> owner = ownerOf(peerAddress, peerPort, localAddress, localPort);
    return owner && *owner == uint(::geteuid());
}
