#pragma once

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/pcm_audio_engine.h"

#include <QAudioDevice>
#include <QObject>

#include <memory>
#include <optional>

class Clock;
class ClockRepeatingTimer;

// The Player's local engine: every song plays through one PcmAudioEngine, on the output the user
// chose or, without a choice, on the sound server's default output, which it follows when the
// user changes it in the desktop's settings. A change of output moves the song in place, at its
// position and paused or playing as it was. When the chosen output goes away (unplugged, switched
// off) or stops taking the stream, playback falls back to the default output and outputLost says
// so; an output that cannot take a song being opened gets the same fall-back, and the song is
// opened once more there. The server's change events and a look every second (QtMultimedia's list
// can trail the events) keep it current.
class SwitchingAudioEngine final : public QObject, public AudioEngine
{
    Q_OBJECT
public:
    explicit SwitchingAudioEngine(Clock &clock, QObject *parent = nullptr);
    SwitchingAudioEngine(Clock &clock, PcmAudioEngine::LengthScan scan, QObject *parent = nullptr);
    ~SwitchingAudioEngine() override;

    static constexpr qint64 OutputCheckMs = 1000;

    // Moves local playback to `output`; none, the default output or one that is not present means
    // the default output. False when the output cannot play: a present output that cannot take
    // the stream leaves the earlier choice, and the song, where they were.
    QCoro::Task<bool> selectOutput(std::optional<AudioOutput> output);
    // The chosen output, none for the default.
    std::optional<AudioOutput> output() const { return m_output; }
    bool isOnChosenOutput() const { return m_output.has_value(); }
    // The sink the songs sound on now.
    QString outputId() const { return QString::fromUtf8(m_engine->device().id()); }
    // The song should sound and no output takes it: not the file's fault.
    bool hasOutputFailed() const { return m_engine->hasOutputFailed(); }
    PcmAudioEngine &pcm() const { return *m_engine; }

    QCoro::Task<void> open(QString filePath) override;
    qint64 durationMs() const override { return m_engine->durationMs(); }
    void playFrom(qint64 positionMs) override;
    qint64 positionMs() const override { return m_engine->positionMs(); }
    void pause() override { m_engine->pause(); }
    void resume() override;
    void stop() override { m_engine->stop(); }
    void dispose() override;
    void setVolume(double level) override { m_engine->setVolume(level); }
    bool hasEnded() const override { return m_engine->hasEnded(); }

Q_SIGNALS:
    // The chosen output went away and playback moved to the default output.
    void outputLost(const AudioOutput &lost);
    void outputChanged();

private:
    // The server's default output, or a null device while QtMultimedia does not list it yet.
    QAudioDevice defaultDevice() const;
    // Falls back when the chosen output is gone or failed, and follows the default otherwise.
    void checkOutputs();
    void fallBackToDefault();
    // After a start: an output that took no stream is left for the default one.
    void recoverFailedStart();

    Clock &m_clock;
    std::unique_ptr<PcmAudioEngine> m_engine;
    std::unique_ptr<ClockRepeatingTimer> m_watch;
    std::optional<AudioOutput> m_output;
    bool m_disposed = false;
};
