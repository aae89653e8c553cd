#include "player/engine/switching_audio_engine.h"

#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/audio_open_error.h"
#include "platform/audio/default_output_watcher.h"

#include <QMediaDevices>
#include <QPointer>

namespace {

bool meansDefault(const std::optional<AudioOutput> &output)
{
    return !output || !output->present || output->isDefault;
}

} // namespace

SwitchingAudioEngine::SwitchingAudioEngine(Clock &clock, QObject *parent)
    : SwitchingAudioEngine(clock, PcmAudioEngine::LengthScan(), parent)
{
}

SwitchingAudioEngine::SwitchingAudioEngine(Clock &clock, PcmAudioEngine::LengthScan scan, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_watch(std::make_unique<ClockRepeatingTimer>(clock))
{
    QAudioDevice device = defaultDevice();
    if (device.isNull())
        device = QMediaDevices::defaultAudioOutput();
    m_engine = scan ? std::make_unique<PcmAudioEngine>(clock, device, std::move(scan))
                    : std::make_unique<PcmAudioEngine>(clock, device);
    // Queued: the fall-back restarts the sink that is still in its own signal.
    connect(m_engine.get(), &PcmAudioEngine::outputFailed, this, &SwitchingAudioEngine::checkOutputs, Qt::QueuedConnection);
    connect(DefaultOutputWatcher::shared(), &DefaultOutputWatcher::outputsChanged, this, &SwitchingAudioEngine::checkOutputs);
    m_watch->start(OutputCheckMs, [this] { checkOutputs(); });
}

SwitchingAudioEngine::~SwitchingAudioEngine()
{
    dispose();
}

QAudioDevice SwitchingAudioEngine::defaultDevice() const
{
    const QString sinkName = DefaultOutputWatcher::shared()->defaultSinkName();
    if (sinkName.isEmpty())
        return QMediaDevices::defaultAudioOutput();
    return AudioDevices::deviceFor(sinkName);
}

QCoro::Task<bool> SwitchingAudioEngine::selectOutput(std::optional<AudioOutput> output)
{
    if (m_disposed)
        co_return false;
    if (meansDefault(output)) {
        m_output.reset();
        Q_EMIT outputChanged();
        const QAudioDevice device = defaultDevice();
        co_return PcmAudioEngine::canPlayOn(device) && m_engine->setDevice(device);
    }
    const QAudioDevice device = AudioDevices::deviceFor(output->id);
    if (!PcmAudioEngine::canPlayOn(device))
        co_return false;
    const std::optional<AudioOutput> earlier = m_output;
    const QAudioDevice before = m_engine->device();
    m_output = output;
    if (!m_engine->setDevice(device)) {
        // The output took no stream: the song goes back to where it played.
        m_output = earlier;
        m_engine->setDevice(before);
        co_return false;
    }
    Q_EMIT outputChanged();
    co_return true;
}

QCoro::Task<void> SwitchingAudioEngine::open(QString filePath)
{
    if (m_disposed)
        throw AudioOpenError(QStringLiteral("The sound output isn’t available"), filePath, AudioOpenError::Cause::Output);
    // The chosen output may have gone since the last song.
    checkOutputs();
    QPointer<SwitchingAudioEngine> self(this);
    try {
        auto opening = m_engine->open(filePath);
        co_await std::move(opening);
        co_return;
    } catch (const AudioOpenError &error) {
        if (error.cause() != AudioOpenError::Cause::Output || !self || m_disposed)
            throw;
    }
    // The output could not take the song: once more on the default output.
    if (m_output)
        fallBackToDefault();
    else
        m_engine->setDevice(defaultDevice());
    auto reopening = m_engine->open(filePath);
    co_await std::move(reopening);
}

void SwitchingAudioEngine::playFrom(qint64 positionMs)
{
    m_engine->playFrom(positionMs);
    recoverFailedStart();
}

void SwitchingAudioEngine::resume()
{
    m_engine->resume();
    recoverFailedStart();
}

void SwitchingAudioEngine::recoverFailedStart()
{
    if (!m_engine->hasOutputFailed() || m_disposed)
        return;
    if (m_output)
        fallBackToDefault();
    else
        m_engine->setDevice(defaultDevice());
}

void SwitchingAudioEngine::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_watch->stop();
    m_engine->dispose();
}

void SwitchingAudioEngine::checkOutputs()
{
    if (m_disposed)
        return;
    if (m_output) {
        const QAudioDevice chosen = AudioDevices::deviceFor(m_output->id);
        if (!PcmAudioEngine::canPlayOn(chosen)) {
            fallBackToDefault();
            return;
        }
        // A stream the server dropped is started again once; a second failure falls back.
        if (m_engine->hasOutputFailed() && !m_engine->setDevice(chosen))
            fallBackToDefault();
        return;
    }
    const QAudioDevice wanted = defaultDevice();
    if (wanted.isNull())
        return;
    if (wanted.id() != m_engine->device().id() || m_engine->hasOutputFailed())
        m_engine->setDevice(wanted);
}

void SwitchingAudioEngine::fallBackToDefault()
{
    const AudioOutput lost = *m_output;
    m_output.reset();
    m_engine->setDevice(defaultDevice());
    Q_EMIT outputChanged();
    // Told after the current step: the Player may be in the middle of starting the song.
    QMetaObject::invokeMethod(this, [this, lost] { Q_EMIT outputLost(lost); }, Qt::QueuedConnection);
}
