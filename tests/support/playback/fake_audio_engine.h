#pragma once

#include "core/time/clock.h"
#include "platform/audio/audio_engine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// An engine whose song advances with a Clock: after playFrom(p) the position is p plus the time
// since, up to the song's length. Tests choose which files fail to open, which never advance and
// how long each file is, and read the calls made.
class FakeAudioEngine final : public AudioEngine
{
public:
    struct Shared {
        QStringList calls;
        bool disposed = false;
    };

    explicit FakeAudioEngine(Clock &clock);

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

    // Opening this file fails that many more times.
    void failOpen(const QString &filePath, int times = 1) { m_openFailures[filePath] = times; }
    // Opening this file fails that many more times because no output takes it.
    void failOutput(const QString &filePath, int times = 1) { m_outputFailures[filePath] = times; }
    // This file opens but its position never moves.
    void freeze(const QString &filePath) { m_frozen.insert(filePath); }
    // The open song stops moving where it is now, until the next open.
    void freezeNow();
    void setFileDuration(const QString &filePath, qint64 ms) { m_durations[filePath] = ms; }
    void setDefaultDuration(qint64 ms) { m_defaultDurationMs = ms; }
    // This file reports no length, yet still ends at its real one.
    void hideDuration(const QString &filePath) { m_lengthUnknown.insert(filePath); }
    // The length of a file opened without one becomes known.
    void revealDuration(const QString &filePath) { m_lengthUnknown.remove(filePath); }

    QString openFile() const { return m_open; }
    bool isPlaying() const { return m_playing; }
    double level() const { return m_level; }
    int openCount() const { return m_opens; }
    // Every call but the position and state queries, in order ("open a.mp3", "playFrom 0", ...).
    QStringList calls() const { return m_shared->calls; }
    // The call log stays readable after the Player that owned the engine is gone.
    std::shared_ptr<Shared> shared() const { return m_shared; }

private:
    qint64 livePosition() const;
    qint64 realLength() const;

    Clock &m_clock;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    QHash<QString, int> m_openFailures;
    QHash<QString, int> m_outputFailures;
    QSet<QString> m_frozen;
    QSet<QString> m_lengthUnknown;
    QHash<QString, qint64> m_durations;
    qint64 m_defaultDurationMs = 180000;
    QString m_open;
    bool m_playing = false;
    bool m_frozenNow = false;
    qint64 m_anchorMs = 0;
    qint64 m_anchorTime = 0;
    double m_level = 0.8;
    int m_opens = 0;
};
