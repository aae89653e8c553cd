#pragma once

#include "spotify/playback/spotify_playback.h"
#include "support/fakes/lrclib/fake_lrclib.h"
#include "support/fakes/spotify/linked_spotify_rig.h"

#include <boost/json/object.hpp>

#include <memory>

class AppComposition;
class AppStore;
class FakeAudioEngine;
class Player;

// The app composed for Spotify playback: a real Player (on a fake engine) that holds the app's
// SpotifyPlayback, the account on the Spotify fakes, and fakes for the store's other services;
// everything on the rig's ManualClock.
class PlaybackStoreRig
{
public:
    // `makeBrowser` runs the page (a scripted page, or the real hidden browser).
    explicit PlaybackStoreRig(const SpotifyPlayback::BrowserMaker &makeBrowser,
                              const WebPlayerSettings &settings = WebPlayerSettings(),
                              const boost::json::object &storeSettings = boost::json::object());
    ~PlaybackStoreRig();

    bool link() { return spotify.linkAccount(*account); }

    // The store looks up lyrics of the songs that play.
    FakeLrclib lyrics;
    LinkedSpotifyRig spotify;
    SpotifyAccount *account = nullptr;
    Player *player = nullptr;
    FakeAudioEngine *engine = nullptr;
    SpotifyPlayback *playback = nullptr;
    std::unique_ptr<AppComposition> app;
    AppStore *store = nullptr;
};
