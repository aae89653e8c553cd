#pragma once

// The heap's free pages, handed back to the system. A start makes and drops a great many small
// objects (the views compiled, the state files read, the first frames prepared); what the
// allocator keeps of them afterwards would count as the app's memory for the whole run.
class FreedMemory
{
public:
    // True when the allocator gave memory back.
    static bool returnToSystem();
};
