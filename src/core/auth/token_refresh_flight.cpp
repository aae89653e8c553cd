#include "core/auth/token_refresh_flight.h"

#include <exception>

TokenRefreshFlight::TokenRefreshFlight()
    : m_slot(std::make_shared<Slot>())
{
}

QCoro::Task<TokenRefreshFlight::Token> TokenRefreshFlight::join(Refresh refresh)
{
    std::shared_ptr<PendingResult<Token>> pending = m_slot->pending;
    if (!pending) {
        pending = std::make_shared<PendingResult<Token>>();
        m_slot->pending = pending;
        run(m_slot, std::move(refresh), pending);
    }
    co_return co_await pending->wait();
}

void TokenRefreshFlight::run(std::weak_ptr<Slot> slot, Refresh refresh, std::shared_ptr<PendingResult<Token>> pending)
{
    [](std::weak_ptr<Slot> flightSlot, Refresh fetch, std::shared_ptr<PendingResult<Token>> result) -> QCoro::Task<void> {
        Token token;
        try {
            auto request = fetch();
            token = co_await std::move(request);
        } catch (const std::exception &) {
            token.reset();
        }
        if (std::shared_ptr<Slot> held = flightSlot.lock(); held && held->pending == result)
            held->pending.reset();
        result->settle(token);
    }(std::move(slot), std::move(refresh), std::move(pending));
}
