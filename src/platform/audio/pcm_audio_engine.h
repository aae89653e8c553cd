#pragma once

#include "platform/audio/audio_engine.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QObject>

#include <memory>

class Clock;
class ClockRepeatingTimer;
class QIODevice;
struct mpg123_handle_struct;

// Plays song files on one chosen output: libmpg123 decodes the MP3 into 16-bit PCM, which a
// QAudioSink on that device plays. A 25 ms refill timer keeps up to 800 ms queued, so a busy UI
// thread does not make it run dry. A decoder error mid-song counts as the end: what was decoded
// plays out and the song finishes early.
class PcmAudioEngine final : public QObject, public AudioEngine
{
    Q_OBJECT
public:
    PcmAudioEngine(Clock &clock, const QAudioDevice &device, QObject *parent = nullptr);
    ~PcmAudioEngine() override;

    static constexpr qint64 RefillMs = 25;
    static constexpr qint64 QueuedMs = 800;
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
    bool hasEnded() const override { return m_finished; }

    // Moves the song to another output, keeping its position and whether it plays. False when that
    // output cannot take the song's format; nothing plays then.
    bool setDevice(const QAudioDevice &device);
    QAudioDevice device() const { return m_device; }
    // The output takes 16-bit PCM at the common rates (a gone device does not).
    static bool canPlayOn(const QAudioDevice &device);

    int channels() const { return m_format.channelCount(); }
    int sampleRate() const { return m_format.sampleRate(); }
    double volume() const { return m_volume; }

Q_SIGNALS:
    // The sound server dropped the stream (the device went away); nothing plays any more.
    void outputFailed();

private:
    void closeDecoder();
    bool startSink();
    void closeSink();
    void refill();
    // Decodes until at least `bytes` are pending or the song ends.
    void decodeAtLeast(qint64 bytes);
    void applyVolume();
    qint64 bytesFor(qint64 ms) const;

    Clock &m_clock;
    QAudioDevice m_device;
    QAudioFormat m_format;
    mpg123_handle_struct *m_decoder = nullptr;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_sinkInput = nullptr;
    std::unique_ptr<ClockRepeatingTimer> m_refill;
    QByteArray m_pending;
    qint64 m_durationMs = 0;
    qint64 m_baseMs = 0;        // where the decoder landed at the last seek
    qint64 m_writtenBytes = 0;  // handed to the sink since it started
    bool m_endOfStream = false;
    bool m_feeding = false;
    bool m_paused = false;
    bool m_finished = false;
    bool m_deviceWorks = false;
    double m_volume = InitialVolume;
};
