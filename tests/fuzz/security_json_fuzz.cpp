// security.json as the app lock reads it at start: any bytes in the file. A file that cannot be
// trusted locks the app for recovery and stays exactly as it was; one that can is written back
// protected and reads the same the next time.

#include "fuzz_checks.h"
#include "fuzz_process.h"
#include "support/manual_clock.h"

#include "account/security/security_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzProcess::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray input = FuzzChecks::bytes(data, size);
    const AppDataFolder folder = FuzzProcess::freshDataFolder();
    const QString path = folder.file(SecurityState::FileName);
    FuzzProcess::writeFile(path, input);

    ManualClock clock;
    SecurityState state(folder, clock);
    state.recentActivity();
    state.remainingWaitMs();
    state.isPcRemembered();
    state.recoveryWay();
    if (state.needsRecovery()) {
        require(state.isLocked(), "security_json", "a file that needs recovery leaves the app open");
        require(!state.hasPassword() && !state.guard(), "security_json", "a file that needs recovery keeps a password or guard");
        require(FuzzProcess::contentOf(path) == input, "security_json", "a file that needs recovery was changed");
        return 0;
    }

    // Written back (protected) and read by the next start: the same lock.
    state.save();
    SecurityState next(folder, clock);
    require(!next.needsRecovery(), "security_json", "a saved file needs recovery at the next start");
    require(next.hasPassword() == state.hasPassword() && next.passwordHash() == state.passwordHash()
                && next.passwordSalt() == state.passwordSalt() && next.guard() == state.guard()
                && next.verifiedEmail() == state.verifiedEmail() && next.twoStep() == state.twoStep()
                && next.isLocked() == state.isLocked() && next.recentActivity().size() == state.recentActivity().size(),
            "security_json", "a saved file reads back different");
    return 0;
}
