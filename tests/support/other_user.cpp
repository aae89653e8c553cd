#include "support/other_user.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

const char GetScript[] = R"PY(
import socket, sys
port, target = int(sys.argv[1]), sys.argv[2]
s = socket.create_connection(('127.0.0.1', port), timeout=10)
s.sendall(('GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n' % (target, port)).encode())
data = b''
try:
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
except OSError:
    pass
sys.stdout.write(data.decode('latin-1'))
)PY";

} // namespace

bool OtherUser::available()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("/usr/bin/python3")).isEmpty();
}

QByteArray OtherUser::runPython(const QString &script, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = {QStringLiteral("--reuid=%1").arg(Uid), QStringLiteral("--regid=%1").arg(Uid),
                           QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), script};
    command += arguments;
    process.start(QStringLiteral("setpriv"), command);
    // The event loop turns meanwhile: the servers under attack live in this process.
    if (!process.waitForStarted())
        return {};
    QByteArray output;
    QObject::connect(&process, &QProcess::readyRead, &process, [&] { output += process.readAll(); });
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    output += process.readAll();
    return output;
}

RawHttpAnswer OtherUser::httpGet(quint16 port, const QByteArray &target)
{
    return parseRawHttpAnswer(runPython(QString::fromUtf8(GetScript), {QString::number(port), QString::fromLatin1(target)}));
}
