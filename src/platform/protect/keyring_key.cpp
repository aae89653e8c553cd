#include "platform/protect/keyring_key.h"

#include "platform/protect/data_protector.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <chrono>
#include <memory>

namespace {

const QString ServiceName = QStringLiteral("Tallowen");
const QString EntryName = QStringLiteral("data-protection-key");

// The bus names QtKeychain talks to on Linux: the Secret Service, and KDE's wallet.
const QStringList KeyringNames = {QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                                  QStringLiteral("org.kde.kwalletd5")};
const QString BusName = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
// Named here: g++ 12 does not take QStringLiteral inside a coroutine.
const QString NameHasOwner = QStringLiteral("NameHasOwner");
const QString ListActivatableNames = QStringLiteral("ListActivatableNames");

// What a keyring job reported as it ended.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Starts a job and waits for its end at most `timeoutMs`. The wait runs on a timer of its own and
// takes the outcome the moment the job reports, so a job that the keyring library destroys before
// it reports can never leave the start waiting for good. A job still running at the deadline
// deletes itself when it ends.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job, int timeoutMs)
{
    JobOutcome outcome;
    QTimer end;
    end.setSingleShot(true);
    QPointer<QKeychain::Job> alive(job);
    job->setAutoDelete(false);
    // Listening before start(): a backend may report at once.
    QObject::connect(job, &QKeychain::Job::finished, &end, [&outcome, &end](QKeychain::Job *done) {
        outcome.finished = true;
        outcome.error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            outcome.data = read->binaryData();
        end.start(0);
    });
    QObject::connect(job, &QObject::destroyed, &end, [&end] { end.start(0); });
    end.start(timeoutMs);
    job->start();
    co_await end;
    if (alive) {
        QObject::disconnect(alive, nullptr, &end, nullptr);
        if (outcome.finished)
            alive->deleteLater();
        else
            QObject::connect(alive, &QKeychain::Job::finished, alive, &QObject::deleteLater);
    }
    co_return outcome;
}

// One call to the bus daemon itself, waited for at most `timeoutMs`; none when it did not answer.
QCoro::Task<std::optional<QDBusMessage>> askBus(QDBusConnection bus, const QString &method, QVariantList arguments,
                                                int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(BusName, BusPath, BusName, method);
    call.setArguments(arguments);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, timeoutMs));
    if (!watcher->isFinished()) {
        auto finished = qCoro(watcher.get(), &QDBusPendingCallWatcher::finished, std::chrono::milliseconds(timeoutMs));
        if (!co_await std::move(finished))
            co_return std::nullopt;
    }
    if (watcher->isError())
        co_return std::nullopt;
    co_return watcher->reply();
}

} // namespace

KeyringKey::KeyringKey(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

QCoro::Task<std::optional<bool>> KeyringKey::serviceOnBus() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    for (const QString &name : KeyringNames) {
        QVariantList arguments;
        arguments << name;
        const std::optional<QDBusMessage> owned = co_await askBus(bus, NameHasOwner, arguments, m_timeoutMs);
        if (!owned)
            co_return std::nullopt;
        if (owned->arguments().value(0).toBool())
            co_return true;
    }
    const std::optional<QDBusMessage> startable = co_await askBus(bus, ListActivatableNames, QVariantList(), m_timeoutMs);
    if (!startable)
        co_return std::nullopt;
    const QStringList names = startable->arguments().value(0).toStringList();
    for (const QString &name : KeyringNames) {
        if (names.contains(name))
            co_return true;
    }
    co_return false;
}

QCoro::Task<KeyringKey::Lookup> KeyringKey::read() const
{
    // Asked first: a keyring library that finds no service may well call that "no such entry".
    const std::optional<bool> present = co_await serviceOnBus();
    if (!present)
        co_return Lookup{Status::TimedOut, {}};
    if (!*present)
        co_return Lookup{Status::NoService, {}};

    auto *job = new QKeychain::ReadPasswordJob(ServiceName);
    job->setKey(EntryName);
    job->setInsecureFallback(false);
    const JobOutcome done = co_await runJob(job, m_timeoutMs);
    if (!done.finished)
        co_return Lookup{Status::TimedOut, {}};
    switch (done.error) {
    case QKeychain::NoError:
        break;
    case QKeychain::EntryNotFound:
        co_return Lookup{Status::NoSuchItem, {}};
    case QKeychain::NoBackendAvailable:
        co_return Lookup{Status::NoService, {}};
    default:
        co_return Lookup{Status::Locked, {}};
    }
    // An entry of another size is not ours to replace.
    if (done.data.size() != DataProtector::KeySize)
        co_return Lookup{Status::Locked, {}};
    co_return Lookup{Status::Found, done.data};
}

QCoro::Task<bool> KeyringKey::write(const QByteArray &key) const
{
    auto *job = new QKeychain::WritePasswordJob(ServiceName);
    job->setKey(EntryName);
    job->setInsecureFallback(false);
    job->setBinaryData(key);
    const JobOutcome done = co_await runJob(job, m_timeoutMs);
    co_return done.finished && done.error == QKeychain::NoError;
}
