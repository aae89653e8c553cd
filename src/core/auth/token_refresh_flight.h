#pragma once

#include "core/async/pending_result.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// One token refresh at a time for a sign-in: the first caller that finds the token stale starts
// the refresh, every caller meanwhile waits for that same refresh. A failure gives no token. The
// refresh is forgotten before its waiters resume, so one that asks again starts afresh.
class TokenRefreshFlight
{
public:
    using Token = std::optional<QString>;
    using Refresh = std::function<QCoro::Task<Token>()>;

    TokenRefreshFlight();

    // Waits for the running refresh, or starts `refresh` when none runs.
    QCoro::Task<Token> join(Refresh refresh);
    bool isRunning() const { return bool(m_slot->pending); }

private:
    struct Slot {
        std::shared_ptr<PendingResult<Token>> pending;
    };

    static void run(std::weak_ptr<Slot> slot, Refresh refresh, std::shared_ptr<PendingResult<Token>> pending);

    // Shared with the running refresh, which may outlive its owner.
    std::shared_ptr<Slot> m_slot;
};
