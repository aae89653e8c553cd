// CPU time per minute of playback of the local engine (libmpg123 into a QAudioSink), on a chosen
// output and, through the Player's output-following engine, on the default output, each playing a
// 60 s MP3 to its end on a null sink. This process's CPU time (all its threads, not the
// sound server's), median of the runs (3, or the number given). Runs through scripts/bench.

#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/pcm_audio_engine.h"
#include "player/engine/switching_audio_engine.h"

#include "bench_stats.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// CPU milliseconds per 60 s of playback for one play to the end; negative when it did not play.
double cpuPerMinute(AudioEngine &engine, const QString &file)
{
    try {
        QCoro::waitFor(engine.open(file));
    } catch (...) {
        return -1;
    }
    const qint64 lengthMs = engine.durationMs();
    if (lengthMs <= 0)
        return -1;
    const double start = processCpuMs();
    engine.playFrom(0);
    if (!QTest::qWaitFor([&] { return engine.hasEnded(); }, int(lengthMs) + 30000))
        return -1;
    const double used = processCpuMs() - start;
    engine.stop();
    return used * 60000.0 / double(lengthMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    // 60 s: the 6 s stereo tone ten times over (MPEG frames follow each other freely).
    QFile tone(QStringLiteral(TALLOWEN_TEST_DATA_DIR "/audio/tone-stereo-44k.mp3"));
    tone.open(QIODevice::ReadOnly);
    const QByteArray six = tone.readAll();
    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("sixty.mp3"));
    QFile sixty(song);
    sixty.open(QIODevice::WriteOnly);
    for (int i = 0; i < 10; ++i)
        sixty.write(six);
    sixty.close();

    const QAudioDevice tv = AudioDevices::deviceFor(QStringLiteral("hdmi_tallowen_tv"));
    if (tv.isNull()) {
        std::printf("no null sinks: run through scripts/bench\n");
        return 0;
    }

    std::vector<double> pcm;
    std::vector<double> following;
    for (int i = 0; i < runs; ++i) {
        {
            PcmAudioEngine engine(Clock::system(), tv);
            if (const double ms = cpuPerMinute(engine, song); ms >= 0)
                pcm.push_back(ms);
            engine.dispose();
        }
        {
            SwitchingAudioEngine engine(Clock::system());
            if (const double ms = cpuPerMinute(engine, song); ms >= 0)
                following.push_back(ms);
            engine.dispose();
        }
    }
    std::printf("CPU time per minute of playback (60 s MP3, 44.1 kHz stereo, median of %d)\n", runs);
    std::printf("%-28s %-28s\n", "PCM engine (chosen output)", "following the default output");
    std::printf("%-28s %-28s\n", qPrintable(QStringLiteral("%1 ms (%2 runs)").arg(BenchStats::median(pcm), 0, 'f', 1).arg(pcm.size())),
                qPrintable(QStringLiteral("%1 ms (%2 runs)").arg(BenchStats::median(following), 0, 'f', 1).arg(following.size())));
    return 0;
}
