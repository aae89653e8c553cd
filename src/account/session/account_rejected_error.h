#pragma once

#include "account/session/account_error.h"

// The server refused the link, the address or the token: asking again the same way will not help.
class AccountRejectedError : public AccountError
{
public:
    using AccountError::AccountError;
};
