#pragma once

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_engine.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class Clock;
class ClockRepeatingTimer;
class PcmAudioEngine;

// The Player's local engine, following the chosen output: the file engine on the default output,
// the PCM engine on any other. Choosing an output disposes the old engine before the new one
// opens anything and carries a playing or paused song over at its position. Each choice takes a
// generation, so a slow open for an earlier choice cannot win over a later one. When the chosen
// output goes away (unplugged, switched off), playback falls back to the default output and
// outputLost says so. The sound server reports no such change, so the list is looked at every
// second while on a chosen output and before each song opens.
class SwitchingAudioEngine final : public QObject, public AudioEngine
{
    Q_OBJECT
public:
    explicit SwitchingAudioEngine(Clock &clock, QObject *parent = nullptr);
    ~SwitchingAudioEngine() override;

    static constexpr qint64 OutputCheckMs = 1000;
    // A carried-over song is checked this often, this many times, until it stands at its place.
    static constexpr qint64 SettleCheckMs = 100;
    static constexpr int SettleChecks = 20;
    static constexpr qint64 SettleMarginMs = 150;

    // Moves local playback to `output`; none, the default output or one that is not present means
    // the default output. False when the output cannot play (or the song could not be carried
    // over); the output stays chosen then. A choice overtaken by a later one gives false.
    QCoro::Task<bool> selectOutput(std::optional<AudioOutput> output);
    // The chosen output, none for the default.
    std::optional<AudioOutput> output() const { return m_output; }
    bool isOnChosenOutput() const { return m_pcm != nullptr; }

    QCoro::Task<void> open(QString filePath) override;
    qint64 durationMs() const override;
    void playFrom(qint64 positionMs) override;
    qint64 positionMs() const override;
    void pause() override;
    void resume() override;
    void stop() override;
    void dispose() override;
    void setVolume(double level) override;
    bool hasEnded() const override;

Q_SIGNALS:
    // The chosen output went away and playback moved to the default output.
    void outputLost(const AudioOutput &lost);
    void outputChanged();

private:
    enum class Activity { Idle, Playing, Paused };

    std::unique_ptr<AudioEngine> makeEngine(const std::optional<AudioOutput> &output);
    // Disposes the current engine and puts the next in its place. A disposed engine stays alive
    // while an open of it still runs: that open must be able to end.
    void replaceEngine(const std::optional<AudioOutput> &output);
    void startedOpening(AudioEngine *engine) { ++m_opening[engine]; }
    void finishedOpening(AudioEngine *engine);
    // Falls back to the default output when the chosen one is no longer there.
    void checkOutputStillThere();
    void fallBack();

    Clock &m_clock;
    std::unique_ptr<ClockRepeatingTimer> m_watch; // runs while on a chosen output
    std::unique_ptr<AudioEngine> m_engine;
    std::vector<std::unique_ptr<AudioEngine>> m_retired;
    QHash<const AudioEngine *, int> m_opening;
    PcmAudioEngine *m_pcm = nullptr; // m_engine, while it is the PCM engine
    std::optional<AudioOutput> m_output;
    QString m_file;     // the song open now, empty while none is
    bool m_opened = false;
    // A song on its way to a newly chosen output, and where it will start there.
    bool m_carrying = false;
    qint64 m_carryPositionMs = 0;
    Activity m_activity = Activity::Idle;
    double m_volume;
    quint64 m_choice = 0; // bumped by every choice of output
    quint64 m_openGeneration = 0;
    bool m_disposed = false;
};
