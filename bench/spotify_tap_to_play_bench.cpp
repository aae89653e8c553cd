// Tap-to-play of a Spotify song against the fake Web API: from Player::play to the playing state,
// the play request answered. Three ways, median of 10 each:
//  warm            the web player is ready already (the prestart has run);
//  cold, scripted  no web player yet: the page server binds and a scripted page reports ready;
//  cold, Chromium  no web player yet: the real headless browser starts, loads the page and a
//                  stand-in for the service's playback script (skipped without Chromium).

#include "app/startup/app_composition.h"
#include "app/startup/web_player_prestart.h"
#include "app/store/app_store.h"
#include "player/player.h"
#include "spotify/webplayer/hidden_player_browser.h"
#include "support/fakes/spotify/fake_playback_script.h"
#include "support/fakes/spotify/playback_store_rig.h"
#include "support/fakes/spotify/scripted_player_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QCoroTask>

#include "bench_stats.h"

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Runs = 10;
constexpr int WaitMs = 30000;

Track spotifySong(int run)
{
    Track track;
    track.id = QStringLiteral("bench-%1").arg(run);
    track.title = QStringLiteral("Song %1").arg(run);
    track.artist = QStringLiteral("Bench");
    track.source = QStringLiteral("spotify");
    track.uri = QStringLiteral("spotify:track:bench%1").arg(run);
    track.duration = 180;
    return track;
}

void restart(SpotifyPlayback &playback)
{
    auto restarting = playback.restart();
    QCoro::waitFor(std::move(restarting));
}

// Milliseconds from the tap to the playing state; -1 when it did not get there. `whileWaiting`
// plays the page's part.
double tapToPlay(Player &player, int run, const std::function<void()> &whileWaiting = {})
{
    QElapsedTimer timer;
    timer.start();
    player.play(spotifySong(run));
    const bool playing = LinkedSpotifyRig::waitUntil(
        [&] {
            if (whileWaiting)
                whileWaiting();
            return player.state() == PlayState::Playing;
        },
        WaitMs);
    return playing ? double(timer.nsecsElapsed()) / 1e6 : -1;
}

void print(const char *name, std::vector<double> times)
{
    int failed = 0;
    std::erase_if(times, [&failed](double ms) { return ms < 0 && ++failed; });
    std::printf("spotify_tap_to_play %-16s median %8.1f ms  (%zu runs, %d failed)\n", name, BenchStats::median(times),
                times.size(), failed);
}

void scripted()
{
    ScriptedPlayerPage *page = nullptr;
    PlaybackStoreRig rig([&page](PlayerLog &) {
        auto scripted = std::make_unique<ScriptedPlayerPage>();
        page = scripted.get();
        return scripted;
    });
    if (!rig.link()) {
        std::printf("spotify_tap_to_play: the account did not link\n");
        return;
    }
    QStringList devices;
    for (int run = 0; run <= Runs; ++run)
        devices << QStringLiteral("page-%1").arg(run);
    page->readyOnLaunch(devices, &rig.spotify.api);

    rig.app->webPlayerPrestart()->prestart();
    LinkedSpotifyRig::waitUntil([&] { return !rig.playback->deviceId().isEmpty(); }, WaitMs);
    std::vector<double> warm;
    for (int run = 0; run < Runs; ++run)
        warm.push_back(tapToPlay(*rig.player, run));
    print("warm", warm);

    std::vector<double> cold;
    for (int run = 0; run < Runs; ++run) {
        restart(*rig.playback);
        cold.push_back(tapToPlay(*rig.player, run));
    }
    print("cold, scripted", cold);
}

void chromium()
{
    const QString executable = QStringLiteral("/usr/bin/chromium");
    if (!QFileInfo(executable).isExecutable()) {
        std::printf("spotify_tap_to_play cold, Chromium: skipped (no /usr/bin/chromium)\n");
        return;
    }
    qputenv("TALLOWEN_BROWSER", executable.toLocal8Bit());
    FakePlaybackScript script;
    WebPlayerSettings settings;
    settings.playbackScriptUrl = WebPlayerSettings::playbackScriptUrlAt(script.baseUrl());
    settings.noSandbox = ::geteuid() == 0;
    QTemporaryDir profiles;
    PlaybackStoreRig rig(
        [&](PlayerLog &log) { return std::make_unique<HiddenPlayerBrowser>(settings, profiles.path(), log); }, settings);
    if (!rig.link()) {
        std::printf("spotify_tap_to_play: the account did not link\n");
        return;
    }
    std::vector<double> cold;
    for (int run = 0; run < Runs; ++run) {
        restart(*rig.playback);
        const qlonglong connectsBefore = script.calls().count(QStringLiteral("connect"));
        bool readied = false;
        const QString device = QStringLiteral("chromium-page-%1").arg(run);
        cold.push_back(tapToPlay(*rig.player, run, [&] {
            // The stand-in script's player connects; the service would then report it ready.
            if (!readied && script.calls().count(QStringLiteral("connect")) > connectsBefore) {
                readied = true;
                rig.spotify.api.addDevice({device, QStringLiteral("Tallowen Player")});
                script.becomeReady(device);
            }
        }));
    }
    print("cold, Chromium", cold);
    restart(*rig.playback);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    scripted();
    chromium();
    return 0;
}
