#pragma once

#include <QByteArray>

#include <QCoroTask>

// Where the user's desktop keeps secrets for us: the data-protection key lives there when a
// keyring runs. Only a keyring that answers and says it has no such entry has said "no key": a
// missing service, a locked keyring and one that does not answer may all still hold the key of
// files written earlier.
class Keyring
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

    virtual ~Keyring() = default;

    virtual QCoro::Task<Lookup> read() const = 0;
    // True once the keyring has confirmed the write.
    virtual QCoro::Task<bool> write(const QByteArray &key) const = 0;
};
