// Click-to-sound of local songs through the Player on the engine the app plays with: the time from
// Player::play to the first non-silent samples that the default null sink's monitor records, for
// a cached song and for one downloaded from the local fake Audius first (20 runs each after one
// warm-up), then 200 back-to-back starts of the cached song, counting those that made no sound
// within 3 s. The resident memory of the process while a song plays follows, and last, for
// comparison, the figures from before local songs had one decoder path. Runs through scripts/bench,
// which starts the sound server with its null sinks.

#include "core/records/track.h"
#include "core/time/clock.h"
#include "player/cache/song_cache.h"
#include "player/engine/switching_audio_engine.h"
#include "player/player.h"
#include "services/audius/audius_client.h"

#include "support/fakes/audius/fake_audius.h"
#include "support/playback/sink_monitor.h"

#include "bench_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The same measures while the default output still played through QMediaPlayer and GStreamer
// (this machine, before local playback had one decoder path), printed beside today's.
constexpr double EarlierCachedMs = 1732.7;
constexpr double EarlierUncachedMs = 1819.4;
constexpr int EarlierSilentStarts = 17;
constexpr double EarlierResidentMiB = 46.3;

constexpr int Runs = 20;
constexpr int BackToBackStarts = 200;
constexpr int NoSoundAfterMs = 3000;
// The time from the play call to the Player's playing state, for comparison.
std::vector<double> s_playingMs;
const QString Sink = QStringLiteral("tallowen_speakers");

// One play call to the first sound; none when nothing was heard within `limitMs`.
std::optional<double> clickToSoundMs(Player &player, SinkMonitor &monitor, const Track &track, int limitMs = 10000)
{
    player.stop();
    [[maybe_unused]] const bool quiet = QTest::qWaitFor([&] { return monitor.quietForMs() > 150; }, 5000);
    monitor.arm();
    QElapsedTimer sincePlay;
    sincePlay.start();
    std::optional<double> playingMs;
    QMetaObject::Connection watch = QObject::connect(&player, &Player::changed, [&] {
        if (!playingMs && player.state() == PlayState::Playing)
            playingMs = double(sincePlay.nsecsElapsed()) / 1e6;
    });
    auto playing = player.play(track);
    const bool heard = QTest::qWaitFor([&] { return monitor.heardSound(); }, limitMs);
    // Sound may come before the start check passes; the next stop needs the playing state.
    [[maybe_unused]] const bool settled = QTest::qWaitFor([&] { return player.state() != PlayState::Loading; }, 5000);
    QObject::disconnect(watch);
    if (playingMs)
        s_playingMs.push_back(*playingMs);
    if (!heard)
        return std::nullopt;
    return double(*monitor.firstSoundNs()) / 1e6;
}

void report(const char *what, const std::vector<double> &times, int failures)
{
    std::printf("%-36s median %7.1f ms  (min %.1f, max %.1f, %zu runs, %d without sound)\n", what,
                BenchStats::median(times), times.empty() ? 0.0 : *std::min_element(times.begin(), times.end()),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()), times.size(), failures);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SinkMonitor monitor(Sink);
    if (!monitor.start()) {
        std::printf("no monitor source for the sink %s: run through scripts/bench\n", qPrintable(Sink));
        return 0;
    }

    FakeAudius fakeAudius;
    fakeAudius.exportEnvironment();
    Clock &clock = Clock::system();
    AudiusClient audius(clock);
    QTemporaryDir cacheFolder;
    auto songCache = std::make_unique<SongCache>(clock, [&audius](const QString &id) { return audius.audiusStreamUrl(id); },
                                                 cacheFolder.path());
    SongCache *cache = songCache.get();
    Player player(clock, std::make_unique<SwitchingAudioEngine>(clock), std::move(songCache), 0.8, std::nullopt);

    const QStringList ids = fakeAudius.trackIds();
    const auto song = [&](int i) {
        return AudiusClient::parseAudiusTrack(fakeAudius.trackObject(ids.at(i % ids.size())));
    };

    // The first play loads the sound system; it is no user's click.
    clickToSoundMs(player, monitor, song(1));

    std::vector<double> cached;
    int cachedFailures = 0;
    const Track cachedSong = song(0);
    clickToSoundMs(player, monitor, cachedSong); // downloads it once
    s_playingMs.clear();
    for (int i = 0; i < Runs; ++i) {
        if (const auto ms = clickToSoundMs(player, monitor, cachedSong))
            cached.push_back(*ms);
        else
            ++cachedFailures;
    }
    const std::vector<double> cachedPlaying = std::exchange(s_playingMs, {});

    std::vector<double> uncached;
    int uncachedFailures = 0;
    for (int i = 0; i < Runs; ++i) {
        // Songs other than the one playing, their cached files deleted first.
        const Track next = song(1 + i % (ids.size() - 1));
        player.stop();
        QFile::remove(cache->songPath(next.id));
        if (const auto ms = clickToSoundMs(player, monitor, next))
            uncached.push_back(*ms);
        else
            ++uncachedFailures;
    }
    const std::vector<double> uncachedPlaying = std::exchange(s_playingMs, {});

    std::vector<double> backToBack;
    int silentStarts = 0;
    for (int i = 0; i < BackToBackStarts; ++i) {
        if (const auto ms = clickToSoundMs(player, monitor, cachedSong, NoSoundAfterMs))
            backToBack.push_back(*ms);
        else
            ++silentStarts;
    }
    s_playingMs.clear();

    // Resident memory once a song has played for a second.
    clickToSoundMs(player, monitor, cachedSong);
    QTest::qWait(1000);
    const qint64 playingKiB = BenchStats::residentKiB();
    player.stop();

    std::printf("click to sound (play call to the first non-silent samples on the %s monitor)\n", qPrintable(Sink));
    report("cached song", cached, cachedFailures);
    report("uncached song (local fake Audius)", uncached, uncachedFailures);
    report("200 back-to-back starts, cached", backToBack, silentStarts);
    std::printf("play call to the Player's playing state: cached %.1f ms, uncached %.1f ms (medians)\n",
                BenchStats::median(cachedPlaying), BenchStats::median(uncachedPlaying));
    std::printf("resident memory while playing: %.1f MiB\n", double(playingKiB) / 1024.0);
    std::printf("before one decoder path: cached %.1f ms, uncached %.1f ms (medians), %d of %d starts without sound, "
                "%.1f MiB while playing\n",
                EarlierCachedMs, EarlierUncachedMs, EarlierSilentStarts, BackToBackStarts, EarlierResidentMiB);
    return 0;
}
