#pragma once

#include "support/fakes/spotify/linked_spotify_rig.h"

#include <QString>

#include <memory>

class AppComposition;
class AppStore;
class FakePlayer;
class SpotifyClientInterface;

// The app composed with the real Spotify library on the Spotify fakes: the account of a
// LinkedSpotifyRig, the real SpotifyClient, a FakePlayer, and fakes for the store's other
// services; everything on the rig's ManualClock. The real Audius client serves the Audius
// playlists and Apple's lookups (point it at their fakes first).
class LibraryStoreRig
{
public:
    LibraryStoreRig();
    ~LibraryStoreRig();

    // Links with `scope` and waits until the library has loaded; false when it did not.
    bool link(const QString &scope = LinkedSpotifyRig::allScopes());

    SpotifyClientInterface &library() const;

    LinkedSpotifyRig spotify;
    SpotifyAccount *account = nullptr;
    FakePlayer *player = nullptr;
    std::unique_ptr<AppComposition> app;
    AppStore *store = nullptr;
};
