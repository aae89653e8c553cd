#pragma once

#include "platform/protect/keyring.h"

#include <optional>

// The data-protection key in the user's keyring (Secret Service or KWallet through QtKeychain).
// Every call waits at most its time-out and never blocks the event loop.
class KeyringKey : public Keyring
{
public:
    explicit KeyringKey(int timeoutMs);

    QCoro::Task<Lookup> read() const override;
    QCoro::Task<bool> write(const QByteArray &key) const override;
    // Whether a keyring is on the session bus or starts on demand; none when the bus itself did
    // not answer in time.
    QCoro::Task<std::optional<bool>> serviceOnBus() const;

private:
    int m_timeoutMs;
};
