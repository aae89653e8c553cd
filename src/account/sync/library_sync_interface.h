#pragma once

// The library synchronisation as the store feeds it. The LibrarySync implements it.
class LibrarySyncInterface
{
public:
    virtual ~LibrarySyncInterface() = default;

    // Every notification of the store and of the FollowingStore; never fails towards the caller.
    virtual void onLocalChange() = 0;
    // One synchronisation when signed in; started without waiting.
    virtual void syncNow() = 0;
};
