#pragma once

#include "platform/audio/audio_engine.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class Clock;
class ClockRepeatingTimer;
class Mp3Decoder;
class QIODevice;

// The one way local songs sound: libmpg123 decodes the MP3 into 16-bit PCM, which a QAudioSink
// on one output plays. A 25 ms refill timer keeps up to 800 ms queued, so a busy UI thread does
// not make it run dry. A decoder error mid-song counts as the end: what was decoded plays out and
// the song finishes early.
//
// Opening reads the file's head on a worker and hands back the decoder, so a song starts before
// its exact length is known: until then durationMs is an estimate (0 when there is none) and a
// second worker reads every frame header for the exact length. An open that fails is tried once
// more 150 ms later, and an attempt the worker has not answered within 8 s counts as failed.
class PcmAudioEngine final : public QObject, public AudioEngine
{
    Q_OBJECT
public:
    // Gives a song's exact length in ms later (0 when it cannot be read).
    using LengthScan = std::function<QCoro::Task<qint64>(QString filePath)>;

    PcmAudioEngine(Clock &clock, const QAudioDevice &device, QObject *parent = nullptr);
    PcmAudioEngine(Clock &clock, const QAudioDevice &device, LengthScan scan, QObject *parent = nullptr);
    ~PcmAudioEngine() override;

    static constexpr qint64 RefillMs = 25;
    static constexpr qint64 QueuedMs = 800;
    static constexpr qint64 OpenRetryDelayMs = 150;
    static constexpr qint64 LoadTimeoutMs = 8000;
    static constexpr double InitialVolume = 0.8;

    QCoro::Task<void> open(QString filePath) override;
    qint64 durationMs() const override { return m_decoder ? m_durationMs : 0; }
    void playFrom(qint64 positionMs) override;
    qint64 positionMs() const override;
    void pause() override;
    void resume() override;
    void stop() override;
    void dispose() override;
    void setVolume(double level) override;
    // A song paused at its end has not ended until it is resumed.
    bool hasEnded() const override { return m_finished && !m_paused; }

    // Moves the song to another output, keeping its position and whether it plays. False, with
    // nothing changed, when that output cannot take the song's format; false too when the song
    // could not start again there (hasOutputFailed tells).
    bool setDevice(const QAudioDevice &device);
    QAudioDevice device() const { return m_device; }
    // The output takes 16-bit PCM at the common rates (a gone device does not).
    static bool canPlayOn(const QAudioDevice &device);

    bool isOpen() const { return m_decoder != nullptr; }
    // The exact length is in; before, durationMs is the estimate.
    bool isLengthExact() const { return m_lengthExact; }
    // The song should sound but the output took no stream, or dropped it.
    bool hasOutputFailed() const { return m_outputFailed; }
    int channels() const { return m_format.channelCount(); }
    int sampleRate() const { return m_format.sampleRate(); }
    double volume() const { return m_volume; }

Q_SIGNALS:
    // The sound server dropped the stream (the device went away); nothing plays any more.
    void outputFailed();

private:
    QCoro::Task<std::shared_ptr<Mp3Decoder>> openAttempt(QString filePath, int &failure);
    void scanLength(QString filePath, quint64 generation);
    void closeDecoder();
    bool startSink();
    void closeSink();
    void refill();
    // Decodes until at least `bytes` are pending or the song ends.
    void decodeAtLeast(qint64 bytes);
    void applyVolume();
    qint64 bytesFor(qint64 ms) const;

    Clock &m_clock;
    LengthScan m_scan;
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::shared_ptr<Mp3Decoder> m_decoder;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_sinkInput = nullptr;
    std::unique_ptr<ClockRepeatingTimer> m_refill;
    QByteArray m_pending;
    qint64 m_durationMs = 0;
    qint64 m_baseMs = 0;        // where the decoder landed at the last seek
    qint64 m_writtenBytes = 0;  // handed to the sink since it started
    quint64 m_openGeneration = 0; // bumped by every open and by dispose
    bool m_lengthExact = false;
    bool m_endOfStream = false;
    // Started and neither stopped nor at the end. Paused before anything was written, it holds no
    // stream: resuming starts one at the position.
    bool m_feeding = false;
    bool m_paused = false;
    bool m_finished = false;
    bool m_deviceWorks = false;
    bool m_outputFailed = false;
    double m_volume = InitialVolume;
};
