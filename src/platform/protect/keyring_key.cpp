#include "platform/protect/keyring_key.h"

#include "platform/protect/data_protector.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <chrono>

namespace {

const QString ServiceName = QStringLiteral("Tallowen");
const QString EntryName = QStringLiteral("data-protection-key");

// Waits for a started job at most `timeoutMs`; a job that is still running afterwards deletes
// itself when it ends. Null when it did not finish in time.
template<typename Job>
QCoro::Task<Job *> finishWithin(Job *job, int timeoutMs)
{
    job->setAutoDelete(false);
    // Listening before start(): a backend may report at once.
    auto finished = qCoro(static_cast<QKeychain::Job *>(job), &QKeychain::Job::finished,
                          std::chrono::milliseconds(timeoutMs));
    job->start();
    const auto result = co_await std::move(finished);
    if (!result) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        co_return nullptr;
    }
    job->deleteLater();
    co_return job;
}

} // namespace

KeyringKey::KeyringKey(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

QCoro::Task<KeyringKey::Lookup> KeyringKey::read() const
{
    auto *job = new QKeychain::ReadPasswordJob(ServiceName);
    job->setKey(EntryName);
    job->setInsecureFallback(false);
    auto *done = co_await finishWithin(job, m_timeoutMs);
    if (!done)
        co_return Lookup{Status::Unavailable, {}};
    if (done->error() == QKeychain::EntryNotFound)
        co_return Lookup{Status::NotFound, {}};
    if (done->error() == QKeychain::NoBackendAvailable)
        co_return Lookup{Status::Absent, {}};
    const QByteArray key = done->binaryData();
    // An entry of another size is not ours to replace; treat the keyring as silent.
    if (done->error() != QKeychain::NoError || key.size() != DataProtector::KeySize)
        co_return Lookup{Status::Unavailable, {}};
    co_return Lookup{Status::Found, key};
}

QCoro::Task<bool> KeyringKey::write(const QByteArray &key) const
{
    auto *job = new QKeychain::WritePasswordJob(ServiceName);
    job->setKey(EntryName);
    job->setInsecureFallback(false);
    job->setBinaryData(key);
    auto *done = co_await finishWithin(job, m_timeoutMs);
    co_return done && done->error() == QKeychain::NoError;
}
