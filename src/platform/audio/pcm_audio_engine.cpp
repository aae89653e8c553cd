#include "platform/audio/pcm_audio_engine.h"
#include "platform/audio/default_output_watcher.h"

#include "core/async/pending_result.h"
#include "core/time/clock.h"
#include "platform/audio/audio_open_error.h"
#include "platform/audio/mp3_decoder.h"

#include <QIODevice>
#include <QPointer>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>

namespace {

const QString CouldNotOpen = QStringLiteral("Couldn’t open the song");
const QString CouldNotDecode = QStringLiteral("Couldn’t decode the song");
const QString CouldNotOpenOutput = QStringLiteral("Couldn’t open the sound output");

constexpr int BytesPerSample = 2;

QAudioFormat pcmFormat(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

QCoro::Task<qint64> scanOnWorker(QString filePath)
{
    QFuture<qint64> scanning = QtConcurrent::run(&Mp3Decoder::scanLengthMs, filePath);
    co_return co_await scanning;
}

struct Opened {
    std::shared_ptr<Mp3Decoder> decoder;
    Mp3Decoder::Failure failure = Mp3Decoder::Failure::CannotOpen;
};

QCoro::Task<Opened> openOnWorker(QString filePath)
{
    QFuture<Opened> opening = QtConcurrent::run([filePath] {
        Opened opened;
        opened.decoder = Mp3Decoder::open(filePath, opened.failure);
        return opened;
    });
    co_return co_await opening;
}

} // namespace

PcmAudioEngine::PcmAudioEngine(Clock &clock, const QAudioDevice &device, QObject *parent)
    : PcmAudioEngine(clock, device, &scanOnWorker, parent)
{
}

PcmAudioEngine::PcmAudioEngine(Clock &clock, const QAudioDevice &device, LengthScan scan, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scan(std::move(scan))
    , m_device(device)
    , m_format(pcmFormat(44100, 2))
{
}

PcmAudioEngine::~PcmAudioEngine()
{
    dispose();
}

bool PcmAudioEngine::canPlayOn(const QAudioDevice &device)
{
    return !device.isNull() && device.isFormatSupported(pcmFormat(44100, 2));
}

QCoro::Task<std::shared_ptr<Mp3Decoder>> PcmAudioEngine::openAttempt(QString filePath, int &failure)
{
    // The worker may outlast the limit; its late decoder is dropped with its result.
    std::optional<Opened> opened = co_await awaitWithin(m_clock, LoadTimeoutMs, this, openOnWorker(filePath));
    failure = int(opened ? opened->failure : Mp3Decoder::Failure::CannotOpen);
    co_return opened ? opened->decoder : nullptr;
}

QCoro::Task<void> PcmAudioEngine::open(QString filePath)
{
    const quint64 generation = ++m_openGeneration;
    stop();
    closeDecoder();
    QPointer<PcmAudioEngine> self(this);
    const auto overtaken = [&] { return !self || generation != m_openGeneration; };

    int failure = 0;
    std::shared_ptr<Mp3Decoder> decoder = co_await openAttempt(filePath, failure);
    if (!decoder && !overtaken()) {
        co_await m_clock.sleep(OpenRetryDelayMs, this);
        if (!overtaken())
            decoder = co_await openAttempt(filePath, failure);
    }
    // A newer open, or dispose, took over meanwhile.
    if (overtaken())
        throw AudioOpenError(CouldNotOpen, filePath);
    if (!decoder) {
        throw AudioOpenError(Mp3Decoder::Failure(failure) == Mp3Decoder::Failure::CannotDecode ? CouldNotDecode : CouldNotOpen,
                             filePath);
    }

    m_decoder = std::move(decoder);
    m_format = pcmFormat(m_decoder->sampleRate(), m_decoder->channels());
    m_durationMs = m_decoder->estimatedLengthMs();
    m_lengthExact = false;
    scanLength(filePath, generation);
    m_deviceWorks = !m_device.isNull() && m_device.isFormatSupported(m_format);
    if (!m_deviceWorks)
        throw AudioOpenError(CouldNotOpenOutput, QString(), AudioOpenError::Cause::Output);
}

void PcmAudioEngine::scanLength(QString filePath, quint64 generation)
{
    [](QPointer<PcmAudioEngine> self, LengthScan scan, QString path, quint64 opened) -> QCoro::Task<void> {
        qint64 lengthMs = 0;
        try {
            auto scanning = scan(path);
            lengthMs = co_await std::move(scanning);
        } catch (...) {
            lengthMs = 0;
        }
        // The song may have changed while the file was read.
        if (!self || opened != self->m_openGeneration || !self->m_decoder)
            co_return;
        if (lengthMs > 0)
            self->m_durationMs = lengthMs;
        self->m_lengthExact = true;
    }(QPointer<PcmAudioEngine>(this), m_scan, std::move(filePath), generation);
}

void PcmAudioEngine::closeDecoder()
{
    m_decoder.reset();
    m_durationMs = 0;
    m_lengthExact = false;
    m_finished = false;
    m_baseMs = 0;
}

qint64 PcmAudioEngine::bytesFor(qint64 ms) const
{
    const qint64 frameBytes = qint64(m_format.channelCount()) * BytesPerSample;
    return m_format.sampleRate() * ms / 1000 * frameBytes;
}

bool PcmAudioEngine::startSink()
{
    closeSink();
    // A chosen output that just went fails here, where QtMultimedia would wait for it for ever.
    if (!m_device.isNull() && !m_device.isDefault() && !DefaultOutputWatcher::shared()->hasSink(QString::fromUtf8(m_device.id())))
        return false;
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    m_sink->setBufferSize(int(bytesFor(QueuedMs)));
    applyVolume();
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError && m_feeding) {
            m_feeding = false;
            m_outputFailed = true;
            if (m_refill)
                m_refill->stop();
            Q_EMIT outputFailed();
        }
    });
    m_sinkInput = m_sink->start();
    m_writtenBytes = 0;
    if (!m_sinkInput || m_sink->error() == QAudio::OpenError) {
        closeSink();
        return false;
    }
    return true;
}

void PcmAudioEngine::closeSink()
{
    if (!m_sink)
        return;
    // The sink's signals must not reach an engine that is between streams.
    m_sink->disconnect(this);
    m_sink->stop();
    m_sink.reset();
    m_sinkInput = nullptr;
}

void PcmAudioEngine::playFrom(qint64 positionMs)
{
    if (!m_decoder)
        return;
    closeSink();
    m_pending.clear();
    m_endOfStream = false;
    m_finished = false;
    // The position follows where the decoder really landed.
    m_baseMs = std::max<qint64>(0, m_decoder->seek(positionMs));
    m_paused = false;
    m_feeding = true;
    if (!m_deviceWorks || !startSink()) {
        // It should play, and the output is what failed: a move to another output starts it.
        m_feeding = false;
        m_outputFailed = true;
        return;
    }
    m_outputFailed = false;
    if (!m_refill)
        m_refill = std::make_unique<ClockRepeatingTimer>(m_clock);
    m_refill->start(RefillMs, [this] { refill(); });
    // The first write waits for the next turn of the event loop, so a pause that follows at once
    // (a seek while paused) lets nothing sound.
    m_clock.singleShot(0, this, [this] { refill(); });
}

void PcmAudioEngine::decodeAtLeast(qint64 bytes)
{
    unsigned char buffer[16384];
    while (m_pending.size() < bytes && !m_endOfStream) {
        const qint64 done = m_decoder->read(buffer, sizeof buffer, m_endOfStream);
        if (done > 0)
            m_pending.append(reinterpret_cast<const char *>(buffer), qsizetype(done));
    }
}

void PcmAudioEngine::refill()
{
    if (!m_feeding || !m_sink || !m_sinkInput)
        return;
    const qint64 frameBytes = qint64(m_format.channelCount()) * BytesPerSample;
    if (!m_paused) {
        qint64 room = m_sink->bytesFree();
        room -= room % frameBytes;
        if (room > 0) {
            decodeAtLeast(room);
            const qint64 whole = std::min<qint64>(room, m_pending.size() - m_pending.size() % frameBytes);
            if (whole > 0) {
                const qint64 written = m_sinkInput->write(m_pending.constData(), whole);
                if (written > 0) {
                    m_pending.remove(0, written);
                    m_writtenBytes += written;
                }
            }
            // Less than one frame left at the end is dropped.
            if (m_endOfStream && m_pending.size() < frameBytes)
                m_pending.clear();
        }
    }
    if (m_endOfStream && m_pending.isEmpty()) {
        const qint64 writtenUs = m_writtenBytes * 1000000 / (m_format.sampleRate() * frameBytes);
        if (m_sink->processedUSecs() >= writtenUs || m_sink->state() == QAudio::IdleState) {
            m_finished = true;
            m_feeding = false;
            m_refill->stop();
        }
    }
}

qint64 PcmAudioEngine::positionMs() const
{
    if (!m_decoder)
        return 0;
    if (m_finished)
        return m_durationMs;
    if (!m_sink)
        return m_baseMs;
    const qint64 frameBytes = qint64(m_format.channelCount()) * BytesPerSample;
    const qint64 writtenMs = m_writtenBytes * 1000 / (m_format.sampleRate() * frameBytes);
    // Never ahead of what was handed over: the server's clock runs on through a gap.
    return m_baseMs + std::min(m_sink->processedUSecs() / 1000, writtenMs);
}

void PcmAudioEngine::pause()
{
    if (!m_sink)
        return;
    m_paused = true;
    if (m_feeding && m_writtenBytes == 0) {
        // Nothing was handed over yet: the stream goes, and resume starts a new one here.
        closeSink();
        if (m_refill)
            m_refill->stop();
        return;
    }
    m_sink->suspend();
}

void PcmAudioEngine::resume()
{
    if (!m_sink) {
        if (m_feeding && m_paused)
            playFrom(m_baseMs);
        return;
    }
    m_sink->resume();
    m_paused = false;
    refill();
}

void PcmAudioEngine::stop()
{
    if (m_refill)
        m_refill->stop();
    if (m_sink) {
        // Keeps the position where it stopped.
        m_baseMs = positionMs();
        closeSink();
    }
    m_feeding = false;
    m_paused = false;
    m_outputFailed = false;
}

void PcmAudioEngine::dispose()
{
    ++m_openGeneration;
    stop();
    m_refill.reset();
    closeDecoder();
}

void PcmAudioEngine::setVolume(double level)
{
    m_volume = std::clamp(level, 0.0, 1.0);
    applyVolume();
}

void PcmAudioEngine::applyVolume()
{
    // A square curve: the level sounds even across the slider.
    if (m_sink)
        m_sink->setVolume(m_volume * m_volume);
}

bool PcmAudioEngine::setDevice(const QAudioDevice &device)
{
    if (device.isNull() || !device.isFormatSupported(m_decoder ? m_format : pcmFormat(44100, 2)))
        return false;
    if (device.id() == m_device.id() && m_deviceWorks && !m_outputFailed)
        return true;
    // A song whose output failed under it was meant to play on.
    const bool wasRunning = (m_feeding && !m_paused) || m_outputFailed;
    const bool wasActive = m_feeding || m_paused || m_outputFailed;
    const qint64 position = positionMs();
    stop();
    m_device = device;
    m_deviceWorks = true;
    if (!m_decoder || !wasActive)
        return true;
    if (!wasRunning) {
        // Paused where it was, holding no stream until it resumes.
        m_baseMs = position;
        m_feeding = true;
        m_paused = true;
        return true;
    }
    playFrom(position);
    return !m_outputFailed;
}
