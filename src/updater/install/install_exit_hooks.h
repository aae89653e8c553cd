#pragma once

// What the app must finish before the updater ends the process for an install: the store fills
// this in, so no pending save is lost and no child process (the hidden web player) outlives the
// app and holds the old files.
class InstallExitHooks
{
public:
    virtual ~InstallExitHooks() = default;

    // Writes every save that is still waiting (a debounce, a queued file), synchronously.
    virtual void flushPendingSaves() = 0;
    // Ends the child processes the app started, synchronously.
    virtual void endChildProcesses() = 0;
};
