#pragma once

#include "core/time/clock.h"
#include "platform/protect/keyring.h"

#include <QByteArray>

// A keyring that holds one key and answers every read `delayMs` later on its clock, as a keyring
// does whose unlock prompt the user answers after a while. Writes are refused.
class LateKeyring : public Keyring
{
public:
    LateKeyring(Clock &clock, qint64 delayMs, QByteArray key)
        : m_clock(clock)
        , m_delayMs(delayMs)
        , m_key(std::move(key))
    {
    }

    QCoro::Task<Lookup> read() const override;
    QCoro::Task<bool> write(const QByteArray &key) const override;

    int reads() const { return m_reads; }

private:
    Clock &m_clock;
    qint64 m_delayMs;
    QByteArray m_key;
    mutable int m_reads = 0;
};
