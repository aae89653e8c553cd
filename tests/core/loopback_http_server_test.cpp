/*
 * Runs a real loopback server and its clients on one event loop in one process, so nothing moves
 * unless a test lets the loop turn; the QTRY macros and qWait do that. RawClient sends literal
 * request bytes, the handler given to the server answers at once, later or not at all through its
 * Responder, and the test then checks the bytes received and the server's counters. Timeouts are
 * driven by a ManualClock that the test advances, so none waits for real seconds. The test for
 * idle connections also needs Linux and Python, because it lowers its own descriptor limit and
 * lets a second process hold the connections.
 */
#include "core/net/loopback_http_server.h"

#include "core/appdata/app_data_folder.h"
#include "core/appdata/json_files.h"
#include "platform/protect/data_protector.h"
#include "support/manual_clock.h"
#include "support/raw_http_get.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QProcess>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sys/resource.h>

namespace {

// Sends raw bytes and collects everything the server writes until it closes.
struct RawClient {
    // The lambda in the constructor keeps a pointer to this object, so a RawClient must stay where
    // it was built.
    QTcpSocket socket;
    QByteArray received;

    // Nothing blocks here: the socket buffers the bytes and sends them once the connection stands.
    // Empty bytes give a client that connects and stays silent.
    explicit RawClient(quint16 port, const QByteArray &bytes)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.write(bytes);
    }
    // connectToHost() leaves the unconnected state at once, so true means that the connection has
    // ended or could not be made. The tests wait for this before reading `received`, because only
    // then is the answer complete.
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

// Linux lists each open descriptor of the process in this directory. Reading the directory takes a
// descriptor too, which cancels out when two results are compared.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Another process that opens many connections and never sends a byte; it prints how many it
// holds, and then how many the server has closed, each time that changes.
const char IdleHolder[] = R"PY(
import select, socket, sys
port, count = int(sys.argv[1]), int(sys.argv[2])
sockets = []
for i in range(count):
    s = socket.socket()
    s.setblocking(False)
    try:
        s.connect(('127.0.0.1', port))
    except BlockingIOError:
        pass
    sockets.append(s)
print('holding', len(sockets), flush=True)
closed = set()
reported = -1
while True:
    open_ones = [s for s in sockets if s not in closed]
    readable, _, _ = select.select(open_ones, [], [], 0.1)
    for s in readable:
        try:
            data = s.recv(1)
        except OSError:
            data = b''
        if not data:
            closed.add(s)
    if len(closed) != reported:
        reported = len(closed)
        print('closed', reported, flush=True)
)PY";

// This process may hold `extra` more descriptors than it does now, for as long as it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int extra)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        // Only the soft limit is lowered. The hard limit stays, so the destructor and the child
        // process may raise the soft one again without privileges.
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(openDescriptors() + extra);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // The limit applies to the whole process, so it must be put back even when a failed check
    // leaves the test early; a destructor does that.
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved {};
};

} // namespace

// Each test function builds its own server and takes the port from it. Handlers capture locals by
// reference, so those locals are declared before the server and outlive it.
class LoopbackHttpServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersLaterWithNoStore()
    {
        std::optional<LoopbackHttpServer::Request> seen;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder) {
            // The request is copied, because the checks read it after the handler has returned.
            seen = request;
            // As after an await: the answer comes from a later turn of the event loop.
            QTimer::singleShot(20, [responder] { responder.respond(200, "<p>done</p>", "text/html; charset=utf-8"); });
        });
        QVERIFY(server.listen());
        QVERIFY(server.port() > 0);
        // The values hide separators: %2B is a plus, %26 an ampersand, and %E9%A2%A8 the three
        // UTF-8 bytes of one character. Decoding before splitting the query would cut "a+b&c" at
        // its ampersand.
        RawClient client(server.port(), "GET /callback?code=a%2Bb%26c&state=%E9%A2%A8 HTTP/1.1\r\nHost: x\r\nX-Thing: 1\r\n\r\n");
        QTRY_VERIFY(client.closed());
        QVERIFY(seen);
        QCOMPARE(seen->path, QStringLiteral("/callback"));
        QCOMPARE(seen->query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("a+b&c"));
        QCOMPARE(seen->query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), QStringLiteral("風"));
        // The client sent "X-Thing", so this lookup also checks that the case of a header name
        // does not matter.
        QCOMPARE(seen->header("x-thing"), QByteArray("1"));
        QVERIFY(client.received.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(client.received.contains("\r\nCache-Control: no-store\r\n"));
        // 11 is the body's size in bytes: 3 for the opening tag, 4 for "done", 4 for the closing
        // tag.
        QVERIFY(client.received.contains("\r\nContent-Length: 11\r\n"));
        QVERIFY(client.received.endsWith("\r\n\r\n<p>done</p>"));
    }

    void handlerMaySetItsOwnCacheControl()
    {
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            // The line break inside the X-Bad value would start a header of its own if it were
            // written as it stands, so the test looks for "Set-Cookie" anywhere in the answer.
            responder.respond(200, "x", "text/plain", {{"Cache-Control", "max-age=60"}, {"X-Bad", "a\r\nSet-Cookie: y"}});
            responder.respond(500, "second answer is ignored");
        });
        QVERIFY(server.listen());
        RawClient client(server.port(), "GET / HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(client.closed());
        QVERIFY(client.received.contains("Cache-Control: max-age=60\r\n"));
        // The handler's value has to replace the default one; sending both would leave the cache
        // to choose.
        QVERIFY(!client.received.contains("no-store"));
        QVERIFY(!client.received.contains("Set-Cookie"));
        // One status line in all the bytes shows that the second respond() wrote nothing, not even
        // after the first answer.
        QCOMPARE(client.received.count("HTTP/1.1"), 1);
    }

    void refusesWhatItDoesNotServe_data()
    {
        QTest::addColumn<QByteArray>("request");
        // The expected text ends with the blank after the code, which fixes the code and leaves
        // the reason phrase open.
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("post") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << QByteArray("HTTP/1.1 405 ");
        QTest::newRow("garbage") << QByteArray("hello\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("absolute target") << QByteArray("GET http://evil/ HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("head too large") << QByteArray("GET /" + QByteArray(2000, 'a') + " HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 431 ");
        // This head has no blank line at its end, so the server cannot wait for a whole head
        // before it measures; it has to refuse while the bytes are still coming in.
        QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(3000, 'b')) << QByteArray("HTTP/1.1 431 ");
    }

    void refusesWhatItDoesNotServe()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        int handled = 0;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            ++handled;
            responder.respond(200, "ok");
        });
        // The two 431 rows send about 2000 and 3000 bytes and so pass this limit, while the other
        // rows stay far below it and are refused for what they say.
        server.setMaxRequestBytes(1024);
        QVERIFY(server.listen());
        RawClient client(server.port(), request);
        QTRY_VERIFY(client.closed());
        QVERIFY2(client.received.startsWith(statusLine), client.received.constData());
        // Refusals are the server's own work: the handler must not see such a request.
        QCOMPARE(handled, 0);
    }

    void closeDropsOpenConnections()
    {
        // Keeping the responders leaves both requests unanswered. The list is declared before the
        // server, so they also outlive it.
        QList<LoopbackHttpServer::Responder> held;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
            held.append(responder);
        });
        QVERIFY(server.listen());
        const quint16 port = server.port();
        RawClient first(port, "GET /a HTTP/1.1\r\n\r\n");
        RawClient second(port, "GET /b HTTP/1.1\r\n\r\n");
        RawClient idle(port, QByteArray());
        // Both waits are needed before close(): the handler has seen the two whole requests, and
        // the silent client, which never reaches the handler, counts as the third connection.
        QTRY_COMPARE(held.size(), 2);
        QTRY_COMPARE(server.openConnections(), 3);
        QVERIFY(held[0].isOpen());

        server.close();
        QTRY_VERIFY(first.closed() && second.closed() && idle.closed());
        // Closing sends no answer of any kind; the peers just see the connection end.
        QVERIFY(first.received.isEmpty());
        QVERIFY(!held[0].isOpen());
        held[0].respond(200, "too late"); // must be harmless
        QVERIFY(!server.isListening());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        // False comes either from a refused connection or after 2 seconds without one.
        QVERIFY(!probe.waitForConnected(2000));
    }

    // Any local process can connect. 400 connections that never send a request must neither use
    // up the app's descriptors (its state files could then not be written) nor keep the server
    // from answering once they are gone.
    void idleConnectionsAreCappedAndTimedOut()
    {
        ManualClock clock;
        int answered = 0;
        LoopbackHttpServer server(
            [&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) {
                ++answered;
                responder.respond(200, "ok");
            },
            clock);
        QVERIFY(server.listen());
        TempAppData appData;
        QVERIFY(QDir().mkpath(appData.appFolder()));
        const AppDataFolder folder(appData.appFolder(),
                                   std::make_shared<DataProtector>(std::vector<QByteArray>{QByteArray(DataProtector::KeySize, 'k')}));
        // Counted after the server listens and the folder is set up, so the later difference
        // covers only what the connections and the helper process add.
        const int before = openDescriptors();
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QByteArray said;
        connect(&holder, &QProcess::readyReadStandardOutput, &holder, [&] { said += holder.readAllStandardOutput(); });
        // Takes the number from the last "closed" line, or -1 before there is one. For "holding
        // 400\nclosed 0\n" the word starts at 12 and the line ends at 20, so 20 - 12 - 7 leaves
        // one character, "0".
        const auto closedByServer = [&] {
            const qsizetype at = said.lastIndexOf("closed ");
            return at < 0 ? -1 : said.mid(at + 7, said.indexOf('\n', at) - at - 7).toInt();
        };
        {
            // 200 is less than the 400 connections to come, so a server that accepted them all
            // would run out of descriptors inside this block.
            const DescriptorLimit limit(200);
            // The holder is another process, with descriptors of its own.
            rlimit own {};
            ::getrlimit(RLIMIT_NOFILE, &own);
            // Runs in the child before Python starts. The child inherits the lowered soft limit,
            // under which it could not open its 400 sockets, so it goes up to the hard limit.
            // `own` is captured by value and was read beforehand.
            holder.setChildProcessModifier([own] {
                rlimit raised = own;
                raised.rlim_cur = own.rlim_max;
                ::setrlimit(RLIMIT_NOFILE, &raised);
            });
            holder.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(IdleHolder),
                                                     QString::number(server.port()), QStringLiteral("400")});
            QVERIFY(holder.waitForStarted());
            // The holder prints this once it has started all its connects, which does not mean
            // that the server has accepted them.
            QTRY_VERIFY_WITH_TIMEOUT(said.contains("holding 400"), 20000);
            QTRY_COMPARE(server.openConnections(), LoopbackHttpServer::MaxConnections);
            // The wait above ends the moment the count reaches the cap. Checking again after 300
            // ms shows that it stays there while more connections are queued.
            QTest::qWait(300);
            QCOMPARE(server.openConnections(), LoopbackHttpServer::MaxConnections);
            QVERIFY(server.isAcceptingPaused());
            QVERIFY2(openDescriptors() <= before + LoopbackHttpServer::MaxConnections + 8, QByteArray::number(openDescriptors() - before));

            // The app can still save its state meanwhile.
            writeJsonFile(folder, QStringLiteral("likes.json"), boost::json::object{{"tracks", boost::json::array{}}});
            QCOMPARE(readJsonFile(folder, QStringLiteral("likes.json")).size(), size_t(1));
        }

        // Heads that do not come within 5 s are closed; the next connections in line get the places.
        QCOMPARE(closedByServer(), 0);
        // One millisecond short of the limit nothing may close. The 200 ms that follow give the
        // holder, which looks at its sockets at least every 0.1 s, time to report a wrong close.
        clock.advance(LoopbackHttpServer::HeadTimeoutMs - 1);
        QTest::qWait(200);
        QCOMPARE(closedByServer(), 0);
        // Now exactly HeadTimeoutMs have passed, and that is already enough.
        clock.advance(1);
        QTRY_COMPARE(closedByServer(), LoopbackHttpServer::MaxConnections);
        // The second batch has to be in before the clock moves again, because its time starts when
        // it is accepted.
        QTRY_COMPARE(server.openConnections(), LoopbackHttpServer::MaxConnections);
        clock.advance(LoopbackHttpServer::HeadTimeoutMs);
        // The holder's count only grows, so two full batches add up to twice the cap.
        QTRY_COMPARE(closedByServer(), 2 * LoopbackHttpServer::MaxConnections);

        // Once the holder is gone, a real request is answered at once.
        holder.kill();
        // When the process has ended, the system closes its remaining sockets, and the server can
        // let go of the connections it still holds.
        holder.waitForFinished();
        QTRY_COMPARE(server.openConnections(), 0);
        QVERIFY(!server.isAcceptingPaused());
        QCOMPARE(rawHttpGet(server.port(), "/real").status, 200);
        // Only the real request reached the handler; none of the silent connections did.
        QCOMPARE(answered, 1);
    }

    // The wait for our own answer (a token refresh, say) is not the peer's idleness.
    void aSlowAnswerOfOursIsNotCutOff()
    {
        ManualClock clock;
        std::optional<LoopbackHttpServer::Responder> held;
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &responder) { held = responder; },
                                  clock);
        QVERIFY(server.listen());
        RawClient waiting(server.port(), "GET /token HTTP/1.1\r\n\r\n");
        RawClient silent(server.port(), QByteArray());
        // The request must be with the handler before the clock moves. Otherwise the client would
        // still count as one that has not sent its head.
        QTRY_VERIFY(held);
        QTRY_COMPARE(server.openConnections(), 2);
        // Three times the idle limit closes the silent client, which proves that the timeouts ran,
        // while the connection waiting for our answer stays open.
        clock.advance(3 * LoopbackHttpServer::IdleTimeoutMs);
        QTRY_VERIFY(silent.closed());
        QVERIFY(held->isOpen());
        held->respond(200, "late but fine");
        QTRY_VERIFY(waiting.closed());
        QVERIFY(waiting.received.endsWith("late but fine"));
    }

    void takenPortFailsToListen()
    {
        // Port 0 lets the system choose a free port. The squatter keeps listening to the end of
        // the test, so the port is surely taken when the server asks for it.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &, const LoopbackHttpServer::Responder &) {});
        QVERIFY(!server.listen(squatter.serverPort()));
    }
};

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "loopback_http_server_test.moc"
