#include "support/playback/fake_audio_engine.h"

#include "platform/audio/audio_open_error.h"

#include <algorithm>

FakeAudioEngine::FakeAudioEngine(Clock &clock) : m_clock(clock) {}

QCoro::Task<void> FakeAudioEngine::open(QString filePath)
{
    m_shared->calls << QStringLiteral("open ") + filePath;
    ++m_opens;
    m_playing = false;
    m_open.clear();
    m_anchorMs = 0;
    m_frozenNow = false;
    if (int &failures = m_openFailures[filePath]; failures > 0) {
        --failures;
        throw AudioOpenError(QStringLiteral("The song couldn’t be opened"), filePath);
    }
    if (int &failures = m_outputFailures[filePath]; failures > 0) {
        --failures;
        throw AudioOpenError(QStringLiteral("Couldn’t open the sound output"), QString(), AudioOpenError::Cause::Output);
    }
    m_open = filePath;
    co_return;
}

qint64 FakeAudioEngine::durationMs() const
{
    if (m_lengthUnknown.contains(m_open))
        return 0;
    return realLength();
}

qint64 FakeAudioEngine::realLength() const
{
    if (m_open.isEmpty())
        return 0;
    return m_durations.value(m_open, m_defaultDurationMs);
}

qint64 FakeAudioEngine::livePosition() const
{
    if (!m_playing || m_frozenNow || m_frozen.contains(m_open))
        return m_anchorMs;
    const qint64 position = m_anchorMs + (m_clock.nowMs() - m_anchorTime);
    const qint64 length = realLength();
    return length > 0 ? std::min(position, length) : position;
}

void FakeAudioEngine::freezeNow()
{
    m_anchorMs = livePosition();
    m_frozenNow = true;
}

void FakeAudioEngine::playFrom(qint64 positionMs)
{
    if (m_open.isEmpty())
        return;
    m_shared->calls << QStringLiteral("playFrom %1").arg(positionMs);
    m_anchorMs = std::max<qint64>(0, positionMs);
    m_anchorTime = m_clock.nowMs();
    m_playing = true;
}

qint64 FakeAudioEngine::positionMs() const
{
    return m_open.isEmpty() ? 0 : livePosition();
}

void FakeAudioEngine::pause()
{
    if (m_open.isEmpty())
        return;
    m_shared->calls << QStringLiteral("pause");
    m_anchorMs = livePosition();
    m_playing = false;
}

void FakeAudioEngine::resume()
{
    if (m_open.isEmpty())
        return;
    m_shared->calls << QStringLiteral("resume");
    m_anchorTime = m_clock.nowMs();
    m_playing = true;
}

void FakeAudioEngine::stop()
{
    if (m_open.isEmpty())
        return;
    m_shared->calls << QStringLiteral("stop");
    m_anchorMs = livePosition();
    m_playing = false;
}

void FakeAudioEngine::dispose()
{
    m_shared->calls << QStringLiteral("dispose");
    m_shared->disposed = true;
    m_open.clear();
    m_playing = false;
}

void FakeAudioEngine::setVolume(double level)
{
    m_level = std::clamp(level, 0.0, 1.0);
    m_shared->calls << QStringLiteral("setVolume %1").arg(m_level);
}

bool FakeAudioEngine::hasEnded() const
{
    const qint64 length = realLength();
    return m_playing && length > 0 && livePosition() >= length - 400;
}
