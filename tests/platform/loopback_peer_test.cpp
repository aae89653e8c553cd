/*
 * Checks how the user who owns one end of a loopback TCP connection is found. The first two cases
 * work on fixed text: how an address and port are written in the kernel's table, and how a row
 * with both ends is searched for in it. The other two ask about live sockets, where a server
 * accepts a connection and looks up the far end, held once by this process and once by a child
 * under another user id. In these lookups the peer's address and port come first, the accepting
 * side's second.
 */
#include "platform/net/loopback_peer.h"

#include "support/other_user.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace {

// Run as another user: connects to the port and holds the connection until its input ends.
const char Holder[] = R"PY(
import socket, sys
s = socket.create_connection(('127.0.0.1', int(sys.argv[1])))
print('connected', flush=True)
sys.stdin.read()
)PY";

} // namespace

class LoopbackPeerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableEntriesAreTheKernelsForm()
    {
        const QHostAddress loopback(QHostAddress::LocalHost);
        QCOMPARE(LoopbackPeer::tableEntry(loopback, 8080, false), QStringLiteral("0100007F:1F90"));
        // In the IPv6 table the address is the mapped ::ffff:127.0.0.1. Each group of four bytes
        // is turned round on its own: 00 00 FF FF gives FFFF0000, then 7F 00 00 01 gives 0100007F.
        QCOMPARE(LoopbackPeer::tableEntry(loopback, 8080, true), QStringLiteral("0000000000000000FFFF00000100007F:1F90"));
        QCOMPARE(LoopbackPeer::tableEntry(QHostAddress(QStringLiteral("::1")), 1, true),
                 QStringLiteral("00000000000000000000000001000000:0001"));
        // ::1 has no IPv4 form, so there is no entry to look for in that table.
        QCOMPARE(LoopbackPeer::tableEntry(QHostAddress(QStringLiteral("::1")), 1, false), QString());
    }

    void ownerIsReadFromTheMatchingRow()
    {
        // Rows 1 and 2 are the two ends of one connection with the addresses swapped; row 0 is the
        // listener on the same port, with no remote end. The ends have different uids, so a lookup
        // that mixed up the columns would give the wrong one.
        const QByteArray table =
            "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
            "   0: 0100007F:9C40 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1 0 100 0 0 10 0\n"
            "   1: 0100007F:D431 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 2 1 0 20 4 30 10 -1\n"
            "   2: 0100007F:9C40 0100007F:D431 01 00000000:00000000 00:00000000 00000000     0        0 3 1 0 20 4 30 10 -1\n";
        QCOMPARE(LoopbackPeer::ownerIn(table, QStringLiteral("0100007F:D431"), QStringLiteral("0100007F:9C40")),
                 std::optional<uint>(1000));
        // Owner 0 is a real answer here (root), distinct from the empty optional of the next
        // checks.
        QCOMPARE(LoopbackPeer::ownerIn(table, QStringLiteral("0100007F:9C40"), QStringLiteral("0100007F:D431")),
                 std::optional<uint>(0));
        QCOMPARE(LoopbackPeer::ownerIn(table, QStringLiteral("0100007F:0001"), QStringLiteral("0100007F:9C40")),
                 std::optional<uint>());
        QCOMPARE(LoopbackPeer::ownerIn("garbage", QStringLiteral("0100007F:D431"), QStringLiteral("0100007F:9C40")),
                 std::optional<uint>());
    }

    void ownConnectionsAreOurs()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client.waitForConnected());
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket *accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        // The accepted socket's peer is the client's local end, so this finds the client's row and
        // not the server's.
        QCOMPARE(LoopbackPeer::ownerOf(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(), accepted->localPort()),
                 std::optional<uint>(uint(::geteuid())));
        QVERIFY(LoopbackPeer::isCurrentUser(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(),
                                            accepted->localPort()));
        // A peer that is not there has no owner, and is nobody we trust.
        QCOMPARE(LoopbackPeer::ownerOf(accepted->peerAddress(), 1, accepted->localAddress(), accepted->localPort()),
                 std::optional<uint>());
        QVERIFY(!LoopbackPeer::isCurrentUser(accepted->peerAddress(), 1, accepted->localAddress(), accepted->localPort()));
    }

    void anotherUsersConnectionIsTheirs()
    {
        if (!OtherUser::available())
            QSKIP("acting as another user needs root, setpriv and python3");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess holder;
        // With python3 -c, the argument after the script text is sys.argv[1], so the port has to
        // come last.
        holder.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(OtherUser::Uid), QStringLiteral("--regid=%1").arg(OtherUser::Uid),
                                                 QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                                                 QString::fromUtf8(Holder), QString::number(server.serverPort())});
        QVERIFY(holder.waitForStarted());
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        // The script is still blocked reading its input, so the connection is open while the owner
        // is looked up.
        QCOMPARE(LoopbackPeer::ownerOf(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(), accepted->localPort()),
                 std::optional<uint>(OtherUser::Uid));
        QVERIFY(!LoopbackPeer::isCurrentUser(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(),
                                             accepted->localPort()));
        // The end of input lets the script's read return and the process exit; otherwise
        // waitForFinished would run into its timeout.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(LoopbackPeerTest)
#include "loopback_peer_test.moc"
