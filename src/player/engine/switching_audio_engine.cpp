#include "player/engine/switching_audio_engine.h"

#include "core/time/clock.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/file_audio_engine.h"
#include "platform/audio/pcm_audio_engine.h"
#include "platform/audio/audio_open_error.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

const QString OutputGone = QStringLiteral("The sound output isn’t available");

bool meansDefault(const std::optional<AudioOutput> &output)
{
    return !output || !output->present || output->isDefault;
}

} // namespace

SwitchingAudioEngine::SwitchingAudioEngine(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_watch(std::make_unique<ClockRepeatingTimer>(clock))
    , m_volume(FileAudioEngine::InitialVolume)
{
    m_engine = makeEngine(std::nullopt);
}

SwitchingAudioEngine::~SwitchingAudioEngine()
{
    dispose();
}

std::unique_ptr<AudioEngine> SwitchingAudioEngine::makeEngine(const std::optional<AudioOutput> &output)
{
    m_pcm = nullptr;
    m_watch->stop();
    if (meansDefault(output))
        return std::make_unique<FileAudioEngine>(m_clock);
    auto pcm = std::make_unique<PcmAudioEngine>(m_clock, AudioDevices::deviceFor(output->id));
    m_pcm = pcm.get();
    // The sound server does not say when a sink goes away; it is looked for again every second.
    m_watch->start(OutputCheckMs, [this] { checkOutputStillThere(); });
    // Queued: the fall-back disposes the engine whose sink is still in its own signal.
    connect(m_pcm, &PcmAudioEngine::outputFailed, this, &SwitchingAudioEngine::checkOutputStillThere, Qt::QueuedConnection);
    return pcm;
}

QCoro::Task<bool> SwitchingAudioEngine::selectOutput(std::optional<AudioOutput> output)
{
    if (m_disposed)
        co_return false;
    const quint64 choice = ++m_choice;
    const bool toDefault = meansDefault(output);
    m_output = toDefault ? std::nullopt : output;
    Q_EMIT outputChanged();

    if (!toDefault && m_pcm) {
        // One PCM engine to another output: the song moves in place.
        const QAudioDevice device = AudioDevices::deviceFor(output->id);
        co_return PcmAudioEngine::canPlayOn(device) && m_pcm->setDevice(device);
    }
    if (toDefault && !m_pcm)
        co_return true;

    // A song still being carried to an earlier choice is carried on from where it was.
    const bool carryOver = !m_file.isEmpty() && m_activity != Activity::Idle && (m_opened || m_carrying);
    const qint64 position = m_carrying ? m_carryPositionMs : m_engine->positionMs();
    const bool wasPlaying = m_activity == Activity::Playing;
    const QString file = m_file;
    replaceEngine(m_output);
    m_opened = false;
    m_carrying = false;
    if (m_pcm && !PcmAudioEngine::canPlayOn(m_pcm->device())) {
        m_activity = Activity::Idle;
        co_return false;
    }
    if (!carryOver) {
        m_activity = Activity::Idle;
        co_return true;
    }
    m_carrying = true;
    m_carryPositionMs = position;

    QPointer<SwitchingAudioEngine> self(this);
    AudioEngine *engine = m_engine.get();
    const quint64 generation = m_openGeneration;
    bool opened = true;
    startedOpening(engine);
    try {
        auto opening = engine->open(file);
        co_await std::move(opening);
    } catch (...) {
        opened = false;
    }
    if (self)
        finishedOpening(engine);
    // A later choice or a new song took over while this one opened.
    if (!self || choice != m_choice || generation != m_openGeneration || engine != m_engine.get())
        co_return false;
    m_carrying = false;
    if (!opened) {
        m_activity = Activity::Idle;
        co_return false;
    }
    m_opened = true;
    // A paused song is found at its place silently, then paused there.
    if (!wasPlaying)
        engine->setVolume(0);
    engine->playFrom(position);
    // The media backend may report a seek made before it plays and then drop it; the position is
    // read once it has had time to play, and the seek made again when it was lost.
    for (int check = 0; check < SettleChecks; ++check) {
        co_await m_clock.sleep(SettleCheckMs, this);
        if (!self || choice != m_choice || generation != m_openGeneration || engine != m_engine.get())
            co_return false;
        const qint64 at = engine->positionMs();
        if (at >= position - SettleMarginMs && (at > 0 || position == 0))
            break;
        engine->playFrom(position);
    }
    if (!wasPlaying) {
        engine->pause();
        engine->setVolume(m_volume);
    }
    co_return true;
}

QCoro::Task<void> SwitchingAudioEngine::open(QString filePath)
{
    m_file.clear();
    m_opened = false;
    m_carrying = false;
    m_activity = Activity::Idle;
    // The chosen output may have gone since the last song; nothing is carried over then.
    checkOutputStillThere();
    QPointer<SwitchingAudioEngine> self(this);
    const quint64 generation = ++m_openGeneration;
    m_file = filePath;
    if (m_disposed)
        throw AudioOpenError(OutputGone, filePath);
    AudioEngine *engine = m_engine.get();
    startedOpening(engine);
    std::exception_ptr failure;
    try {
        auto opening = engine->open(filePath);
        co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finishedOpening(engine);
    if (failure)
        std::rethrow_exception(failure);
    // A change of output while opening: the newer engine has no song, so this open is void.
    if (!self || generation != m_openGeneration || engine != m_engine.get())
        throw AudioOpenError(OutputGone, filePath);
    m_opened = true;
}

void SwitchingAudioEngine::replaceEngine(const std::optional<AudioOutput> &output)
{
    // The old engine lets go of the output before the new one opens anything.
    m_engine->dispose();
    ++m_openGeneration;
    if (m_opening.value(m_engine.get()) > 0)
        m_retired.push_back(std::move(m_engine));
    m_engine = makeEngine(output);
    m_engine->setVolume(m_volume);
}

void SwitchingAudioEngine::finishedOpening(AudioEngine *engine)
{
    if (--m_opening[engine] > 0)
        return;
    m_opening.remove(engine);
    std::erase_if(m_retired, [engine](const std::unique_ptr<AudioEngine> &retired) { return retired.get() == engine; });
}

qint64 SwitchingAudioEngine::durationMs() const
{
    return m_engine->durationMs();
}

void SwitchingAudioEngine::playFrom(qint64 positionMs)
{
    if (!m_opened)
        return;
    m_engine->playFrom(positionMs);
    m_activity = Activity::Playing;
}

qint64 SwitchingAudioEngine::positionMs() const
{
    return m_carrying ? m_carryPositionMs : m_engine->positionMs();
}

void SwitchingAudioEngine::pause()
{
    if (!m_opened)
        return;
    m_engine->pause();
    m_activity = Activity::Paused;
}

void SwitchingAudioEngine::resume()
{
    if (!m_opened)
        return;
    m_engine->resume();
    m_activity = Activity::Playing;
}

void SwitchingAudioEngine::stop()
{
    m_engine->stop();
    m_carrying = false;
    m_activity = Activity::Idle;
}

void SwitchingAudioEngine::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_watch->stop();
    ++m_openGeneration;
    ++m_choice;
    m_engine->dispose();
    m_opened = false;
    m_activity = Activity::Idle;
}

void SwitchingAudioEngine::setVolume(double level)
{
    m_volume = std::clamp(level, 0.0, 1.0);
    m_engine->setVolume(m_volume);
}

bool SwitchingAudioEngine::hasEnded() const
{
    return m_engine->hasEnded();
}

void SwitchingAudioEngine::checkOutputStillThere()
{
    if (m_disposed || !m_output || !m_pcm)
        return;
    const auto current = AudioDevices::findOutput(m_output->id);
    if (current && PcmAudioEngine::canPlayOn(AudioDevices::deviceFor(current->id)))
        return;
    fallBack();
}

void SwitchingAudioEngine::fallBack()
{
    const AudioOutput lost = *m_output;
    [](QPointer<SwitchingAudioEngine> self, AudioOutput lost) -> QCoro::Task<void> {
        auto moving = self->selectOutput(std::nullopt);
        co_await std::move(moving);
        if (self)
            Q_EMIT self->outputLost(lost);
    }(QPointer<SwitchingAudioEngine>(this), lost);
}
