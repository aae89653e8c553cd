#pragma once

#include <QByteArray>

#include <QCoroTask>

#include <optional>

// The data-protection key in the user's keyring (Secret Service or KWallet through QtKeychain).
// Every call waits at most its time-out and never blocks the event loop. Only a keyring that
// runs and says it has no such entry has said "no key": a missing service, a locked keyring and
// one that does not answer may all still hold the key of files written earlier.
class KeyringKey
{
public:
    enum class Status {
        Found,
        NoSuchItem, // the keyring runs and holds no entry of ours
        NoService,  // no keyring on the session bus (none running, none that starts on demand)
        Locked,     // it answered but gave no key: locked, a refused prompt, or an entry not ours
        TimedOut,   // it did not answer in time
    };
    struct Lookup {
        Status status = Status::TimedOut;
        QByteArray key;
    };

    explicit KeyringKey(int timeoutMs);

    QCoro::Task<Lookup> read() const;
    // True once the keyring has confirmed the write.
    QCoro::Task<bool> write(const QByteArray &key) const;
    // Whether a keyring is on the session bus or starts on demand; none when the bus itself did
    // not answer in time.
    QCoro::Task<std::optional<bool>> serviceOnBus() const;

private:
    int m_timeoutMs;
};
