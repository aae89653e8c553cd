#pragma once

#include <QByteArray>

#include <QCoroTask>

#include <optional>

// The data-protection key in the user's keyring (Secret Service through QtKeychain). Every call
// waits at most its time-out and never blocks the event loop: a keyring that does not answer is
// simply unavailable for this start.
class KeyringKey
{
public:
    // Absent: this system has no keyring at all, so nothing can be stored there.
    enum class Status { Found, NotFound, Absent, Unavailable };
    struct Lookup {
        Status status = Status::Unavailable;
        QByteArray key;
    };

    explicit KeyringKey(int timeoutMs);

    QCoro::Task<Lookup> read() const;
    // True once the keyring has confirmed the write.
    QCoro::Task<bool> write(const QByteArray &key) const;

private:
    int m_timeoutMs;
};
