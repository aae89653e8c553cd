#pragma once

#include "core/appdata/app_data_folder.h"
#include "support/manual_clock.h"
#include "spotify/auth/spotify_account.h"
#include "support/fakes/spotify/fake_spotify_accounts.h"
#include "support/fakes/spotify/fake_spotify_web_api.h"
#include "support/temp_app_data.h"

#include <QString>

#include <functional>
#include <memory>

// A SpotifyAccount on a ManualClock pointed at the accounts and Web API fakes, and able to link
// itself at once with a stored token map the fakes accept (no browser sign-in).
class LinkedSpotifyRig
{
public:
    // `apiBase` replaces the Web API fake's address (a stalling or closed port).
    explicit LinkedSpotifyRig(const QUrl &apiBase = QUrl());
    ~LinkedSpotifyRig();

    // Every scope a sign-in asks for.
    static QString allScopes();

    // Runs the event loop until `done` holds or `timeoutMs` passed (real time); QTest::qWaitFor
    // sleeps between its rounds, which makes hundreds of requests in a row slow.
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000);

    // Loads a stored link whose access token is good for an hour; false when it did not come up.
    bool link(const QString &scope = allScopes());
    // The same for another account on this rig's fakes, folder and clock (one a store owns).
    bool linkAccount(SpotifyAccount &target, const QString &scope = allScopes());

    TempAppData appData;
    AppDataFolder folder;
    ManualClock clock;
    FakeSpotifyAccounts accounts;
    FakeSpotifyWebApi api{accounts};
    std::unique_ptr<SpotifyAccount> account;
};
