#pragma once

#include <QAudioSource>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

// Records what a PulseAudio sink plays, from the sink's monitor source (through QtMultimedia when
// it lists monitors, else through parec), as 16-bit stereo at 44.1 kHz, and tells when sound (a sample above a small threshold) was first heard after arm()
// and how much of it has been heard since.
class SinkMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Threshold = 300; // of 32767: about -40 dB

    explicit SinkMonitor(const QString &sinkName, QObject *parent = nullptr);
    ~SinkMonitor() override;

    // False when the sound server has no monitor for the sink.
    bool start();
    void stop();

    // Forgets what was heard; the time of first sound counts from here.
    void arm();
    // Nanoseconds from arm() to the first sound, none while nothing was heard.
    std::optional<qint64> firstSoundNs() const { return m_firstSoundNs; }
    bool heardSound() const { return m_firstSoundNs.has_value(); }
    // Milliseconds of sound heard since arm().
    qint64 soundMs() const { return m_loudFrames * 1000 / SampleRate; }
    // Milliseconds since the last sound was heard (since arm() when none was).
    qint64 quietForMs() const;

private:
    void readAvailable();

    QString m_sinkName;
    std::unique_ptr<QAudioSource> m_source;
    QProcess m_recorder;
    QIODevice *m_input = nullptr;
    QByteArray m_partial; // the start of a frame the last read cut off
    QElapsedTimer m_sinceArm;
    std::optional<qint64> m_firstSoundNs;
    qint64 m_lastSoundNs = 0;
    qint64 m_loudFrames = 0;
};
