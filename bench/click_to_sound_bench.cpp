// Click-to-sound of local songs: the time from Player::play to the first non-silent samples that
// the default null sink's monitor records, for a cached song and for one downloaded from a local
// fake first. Twenty runs of each after one warm-up; the medians are printed. For scale, the same
// measure for the PCM engine starting an open song: most of what remains is the sound server's
// and the monitor's own buffering. Runs through scripts/bench, which starts the sound server with
// its null sinks.

#include "core/records/track.h"
#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/file_audio_engine.h"
#include "platform/audio/pcm_audio_engine.h"
#include "player/cache/song_cache.h"
#include "player/player.h"

#include "support/fake_server.h"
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

constexpr int Runs = 20;
// The time from the play call to the Player's playing state, for comparison.
std::vector<double> s_playingMs;
const QString Sink = QStringLiteral("tallowen_speakers");

Track songWithId(const QString &id)
{
    Track track;
    track.id = id;
    track.title = QStringLiteral("Bench tone ") + id;
    track.artist = QStringLiteral("Bench");
    track.duration = 1;
    return track;
}

// One play call to the first sound; none when nothing was heard within 10 s.
std::optional<double> clickToSoundMs(Player &player, SinkMonitor &monitor, const Track &track)
{
    player.stop();
    [[maybe_unused]] const bool quiet = QTest::qWaitFor([&] { return monitor.quietForMs() > 300; }, 5000);
    monitor.arm();
    QElapsedTimer sincePlay;
    sincePlay.start();
    std::optional<double> playingMs;
    QMetaObject::Connection watch = QObject::connect(&player, &Player::changed, [&] {
        if (!playingMs && player.state() == PlayState::Playing)
            playingMs = double(sincePlay.nsecsElapsed()) / 1e6;
    });
    auto playing = player.play(track);
    const bool heard = QTest::qWaitFor([&] { return monitor.heardSound(); }, 10000);
    QObject::disconnect(watch);
    if (playingMs)
        s_playingMs.push_back(*playingMs);
    if (!heard)
        return std::nullopt;
    return double(*monitor.firstSoundNs()) / 1e6;
}

// The PCM engine's playFrom on an open song to the first sound, none when nothing was heard.
std::optional<double> pcmStartToSoundMs(PcmAudioEngine &engine, SinkMonitor &monitor)
{
    engine.stop();
    [[maybe_unused]] const bool quiet = QTest::qWaitFor([&] { return monitor.quietForMs() > 300; }, 5000);
    monitor.arm();
    engine.playFrom(0);
    if (!QTest::qWaitFor([&] { return monitor.heardSound(); }, 10000))
        return std::nullopt;
    return double(*monitor.firstSoundNs()) / 1e6;
}

void report(const char *what, const std::vector<double> &times, int failures)
{
    std::printf("%-34s median %7.1f ms  (min %.1f, max %.1f, %zu runs, %d without sound)\n", what,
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

    QFile fixture(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3"));
    fixture.open(QIODevice::ReadOnly);
    const QByteArray audio = fixture.readAll();
    FakeServer server;
    server.routePrefix("GET", QStringLiteral("/tracks/"), [audio](const FakeServer::Request &) {
        return FakeServer::Response{200, audio, "audio/mpeg", {}};
    });

    QTemporaryDir cacheFolder;
    Clock &clock = Clock::system();
    auto cache = std::make_unique<SongCache>(clock, [&server](const QString &id) {
        return server.url(QStringLiteral("/tracks/") + id + QStringLiteral("/stream"));
    }, cacheFolder.path());
    Player player(clock, std::make_unique<FileAudioEngine>(clock), std::move(cache), 0.8, std::nullopt);

    // The first play loads the media backend; it is no user's click.
    clickToSoundMs(player, monitor, songWithId(QStringLiteral("warm-up")));

    std::vector<double> cached;
    int cachedFailures = 0;
    const Track cachedSong = songWithId(QStringLiteral("cached"));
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
        if (const auto ms = clickToSoundMs(player, monitor, songWithId(QStringLiteral("new-%1").arg(i))))
            uncached.push_back(*ms);
        else
            ++uncachedFailures;
    }
    player.stop();

    std::vector<double> pcm;
    int pcmFailures = 0;
    {
        const QString tvSink = QStringLiteral("hdmi_tallowen_tv");
        SinkMonitor tv(tvSink);
        PcmAudioEngine engine(clock, AudioDevices::deviceFor(tvSink));
        bool opened = tv.start();
        try {
            QCoro::waitFor(engine.open(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3")));
        } catch (...) {
            opened = false;
        }
        for (int i = 0; opened && i < Runs; ++i) {
            if (const auto ms = pcmStartToSoundMs(engine, tv))
                pcm.push_back(*ms);
            else
                ++pcmFailures;
        }
        engine.dispose();
    }

    std::printf("click to sound (play call to the first non-silent samples on the %s monitor)\n", qPrintable(Sink));
    report("cached song", cached, cachedFailures);
    report("uncached song (local fake download)", uncached, uncachedFailures);
    report("for scale: PCM engine playFrom", pcm, pcmFailures);
    std::printf("play call to the Player's playing state: cached %.1f ms, uncached %.1f ms (medians)\n",
                BenchStats::median(cachedPlaying), BenchStats::median(s_playingMs));
    return 0;
}
