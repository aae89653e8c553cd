#pragma once

#include "platform/audio/audio_engine.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>

#include <memory>

class Clock;

// Plays song files on the desktop's default output through QMediaPlayer. Only one engine in the
// process may hold an open song at a time: the Player disposes the old engine before a new one
// opens anything, and an open on a second engine while another holds a song fails.
class FileAudioEngine final : public QObject, public AudioEngine
{
    Q_OBJECT
public:
    explicit FileAudioEngine(Clock &clock, QObject *parent = nullptr);
    ~FileAudioEngine() override;

    static constexpr qint64 OpenRetryDelayMs = 150;
    // A file the backend neither loads nor rejects within this time counts as a failed attempt.
    static constexpr qint64 LoadTimeoutMs = 8000;
    static constexpr double InitialVolume = 0.8;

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

    bool isOpen() const { return m_opened; }
    double volume() const { return m_volume; }
    // What the sound server is given for the kept level.
    double outputAmplitude() const { return m_output.volume(); }

Q_SIGNALS:
    // The player being loaded changed its status, or went away.
    void loadStatusChanged();

private:
    QCoro::Task<bool> tryLoad(QString filePath);
    void close();
    void wakeLoad();

    Clock &m_clock;
    QAudioOutput m_output;
    // Made afresh for every attempt: after a failed file the backend keeps its error.
    std::unique_ptr<QMediaPlayer> m_player;
    bool m_opened = false;
    bool m_playing = false;
    bool m_disposed = false;
    bool m_wakePending = false;
    double m_volume = InitialVolume;
    // The length read from the file itself, for as long as the backend does not know it.
    qint64 m_scannedMs = 0;
    // Bumped by every open and by dispose: an open that was overtaken gives up.
    quint64 m_openGeneration = 0;
};
