#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

// The account server's part of signing out everywhere; the account session provides it.
class AccountSignOut
{
public:
    virtual ~AccountSignOut() = default;

    // Drops the stored session at once, then asks the server to end it. Gives none once the server
    // has confirmed (or there was no session to end), else the finished sentence of why it could
    // not; the local sign-out holds either way.
    virtual QCoro::Task<std::optional<QString>> signOutConfirmed() = 0;
};
