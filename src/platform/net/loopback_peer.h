#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

// Who is on the other end of a TCP connection between two addresses of this machine. The kernel
// lists every TCP socket with the user that made it in /proc/net/tcp and /proc/net/tcp6; the
// peer's socket is the one whose local end is the peer's address and port and whose remote end is
// ours. Loopback servers use it to answer only processes of the user running the app.
class LoopbackPeer
{
public:
    // The user id of the process that made the peer's socket; none when no such socket is listed
    // (the peer is gone, or it is not on this machine).
    static std::optional<uint> ownerOf(const QHostAddress &peerAddress, quint16 peerPort,
                                       const QHostAddress &localAddress, quint16 localPort);
    // Whether that user is the one running this process; false when it cannot be told.
    static bool isCurrentUser(const QHostAddress &peerAddress, quint16 peerPort,
                              const QHostAddress &localAddress, quint16 localPort);

    // The socket table's form of an address and port, "0100007F:1F90" for 127.0.0.1:8080 on this
    // machine (IPv4 addresses of an IPv6 socket in the tcp6 form); empty for what a table never holds.
    static QString tableEntry(const QHostAddress &address, quint16 port, bool ipv6Table);
    // The uid column of the row of `table` (a /proc/net/tcp text) with these two ends.
    static std::optional<uint> ownerIn(const QByteArray &table, const QString &localEnd, const QString &remoteEnd);
};
