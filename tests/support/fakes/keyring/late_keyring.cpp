/*
 * Answers reads after a wait on a given clock, counting them before it.
 */
#include "support/fakes/keyring/late_keyring.h"

QCoro::Task<Keyring::Lookup> LateKeyring::read() const
{
    ++m_reads;
    co_await m_clock.sleep(m_delayMs);
    co_return Lookup{Status::Found, m_key};
}

QCoro::Task<bool> LateKeyring::write(const QByteArray &) const
{
    co_return false;
}
