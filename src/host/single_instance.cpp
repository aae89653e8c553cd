/*
 * Lets one process hold a lock file and has later ones hand over to it through a local socket
 * beside that file. The lock alone decides the role in claim; the socket just carries the raise
 * request and its answer. Both lie in a folder that other users can't enter, and the accepting
 * side also checks who is connecting.
 */
#include "host/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
const QByteArray RaiseAnswer = QByteArrayLiteral("ok\n");

// lstat doesn't follow a symbolic link, so a link to a proper folder is refused too. Any
// permission bit for group or others fails: 0700 passes, 0750 leaves 050 and doesn't.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool peerIsThisUser(QLocalSocket *socket)
{
    // The kernel supplies these credentials, so they don't depend on anything the peer sends.
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

QString privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/tallowen-runtime-") + QString::number(geteuid());
    // An existing folder is fine here, as an earlier start may have made it; the check below still
    // decides whether it can be used.
    if (mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(own) ? own : QString();
}

quint64 SingleInstance::fnv1a64(const QByteArray &bytes)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the upper bits of the hash.
        hash ^= quint8(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QString SingleInstance::instanceKey(const QString &appDataBase)
{
    return QStringLiteral("Tallowen-") + QString::number(fnv1a64(appDataBase.toUtf8()));
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return Role::Unguarded;
    m_socketPath = folder + QLatin1Char('/') + m_key;

    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    // A lock whose owner has died is taken over at once (QLockFile checks the PID); the time-based
    // stale rule would let a long-running instance lose its lock.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // Only LockFailedError means that another process holds the lock. Other errors, such as a
        // missing permission, say nothing about a running instance, so this start goes on
        // unguarded.
        if (m_lock->error() != QLockFile::LockFailedError)
            return Role::Unguarded;
        askPrimaryToRaise();
        return Role::Secondary;
    }

    // We hold the lock, so any socket left here belongs to a run that crashed.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen still leaves this the primary, since it holds the lock; later starts just
    // can't reach it.
    if (!m_server->listen(m_socketPath))
        qWarning("Tallowen could not listen for later starts: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return Role::Primary;
}

// Uses blocking waits because claim runs before the event loop. The five seconds limit the
// attempts to connect; after a connection, the outcome depends on that one exchange.
bool SingleInstance::askPrimaryToRaise()
{
    // The running instance may still be starting and not listen yet: try for a few seconds.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(RaiseRequest);
            socket.flush();
            socket.waitForBytesWritten(1000);
            // The answer may come in pieces, so this waits until all three bytes are there or a
            // wait fails.
            while (socket.bytesAvailable() < RaiseAnswer.size() && socket.waitForReadyRead(2000)) {
            }
            return socket.readAll().startsWith(RaiseAnswer);
        }
        QThread::msleep(100);
    }
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Connected before the peer check, so that a socket aborted there is deleted as well.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        // A partial request stays buffered until the next readyRead. The signal is emitted before
        // the answer is written, so directly connected slots have run by the time the later start
        // reads "ok".
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One short request per connection; anything else is dropped.
            if (socket->bytesAvailable() < RaiseRequest.size())
                return;
            const QByteArray request = socket->read(RaiseRequest.size());
            if (request == RaiseRequest) {
                Q_EMIT raiseRequested();
                socket->write(RaiseAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
