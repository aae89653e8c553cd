#include "platform/audio/pcm_audio_engine.h"

#include "core/time/clock.h"
#include "platform/audio/audio_open_error.h"

#include <QFile>
#include <QIODevice>

#include <mpg123.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString CouldNotOpen = QStringLiteral("Couldn’t open the song");
const QString CouldNotDecode = QStringLiteral("Couldn’t decode the song");
const QString CouldNotOpenOutput = QStringLiteral("Couldn’t open the sound output");

constexpr int BytesPerSample = 2;

bool decoderLibraryReady()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

QAudioFormat pcmFormat(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

PcmAudioEngine::PcmAudioEngine(Clock &clock, const QAudioDevice &device, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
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

QCoro::Task<void> PcmAudioEngine::open(QString filePath)
{
    stop();
    closeDecoder();
    m_durationMs = 0;
    m_finished = false;
    if (!decoderLibraryReady())
        throw AudioOpenError(CouldNotOpen, filePath);

    int error = MPG123_OK;
    mpg123_handle *decoder = mpg123_new(nullptr, &error);
    if (!decoder)
        throw AudioOpenError(CouldNotOpen, filePath);
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(decoder, QFile::encodeName(filePath).constData()) != MPG123_OK) {
        mpg123_delete(decoder);
        throw AudioOpenError(CouldNotOpen, filePath);
    }
    m_decoder = decoder;

    // The scan reads every frame header: an exact length and sample-exact seeks.
    mpg123_scan(decoder);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
        closeDecoder();
        throw AudioOpenError(CouldNotDecode, filePath);
    }
    channels = std::max(1, channels);
    rate = std::max(8000L, rate);
    // One output format for the whole song, whatever later frames say.
    mpg123_format_none(decoder);
    if (mpg123_format(decoder, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        closeDecoder();
        throw AudioOpenError(CouldNotDecode, filePath);
    }
    m_format = pcmFormat(int(rate), channels);
    const off_t samples = mpg123_length(decoder);
    m_durationMs = samples > 0 ? qint64(samples) * 1000 / rate : 0;

    m_deviceWorks = !m_device.isNull() && m_device.isFormatSupported(m_format);
    if (!m_deviceWorks)
        throw AudioOpenError(CouldNotOpenOutput, QString());
    co_return;
}

void PcmAudioEngine::closeDecoder()
{
    if (!m_decoder)
        return;
    mpg123_close(m_decoder);
    mpg123_delete(m_decoder);
    m_decoder = nullptr;
}

qint64 PcmAudioEngine::bytesFor(qint64 ms) const
{
    const qint64 frameBytes = qint64(m_format.channelCount()) * BytesPerSample;
    return m_format.sampleRate() * ms / 1000 * frameBytes;
}

bool PcmAudioEngine::startSink()
{
    closeSink();
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    m_sink->setBufferSize(int(bytesFor(QueuedMs)));
    applyVolume();
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError && m_feeding) {
            m_feeding = false;
            if (m_refill)
                m_refill->stop();
            Q_EMIT outputFailed();
        }
    });
    m_sinkInput = m_sink->start();
    m_writtenBytes = 0;
    if (!m_sinkInput) {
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
    if (!m_decoder || !m_deviceWorks)
        return;
    closeSink();
    m_pending.clear();
    m_endOfStream = false;
    m_finished = false;
    const long rate = m_format.sampleRate();
    const off_t landed = mpg123_seek(m_decoder, off_t(std::max<qint64>(0, positionMs) * rate / 1000), SEEK_SET);
    // The position follows where the decoder really landed.
    m_baseMs = landed >= 0 ? qint64(landed) * 1000 / rate : 0;
    if (landed < 0)
        mpg123_seek(m_decoder, 0, SEEK_SET);
    m_feeding = true;
    m_paused = false;
    if (!startSink()) {
        m_feeding = false;
        return;
    }
    refill();
    if (!m_refill)
        m_refill = std::make_unique<ClockRepeatingTimer>(m_clock);
    m_refill->start(RefillMs, [this] { refill(); });
}

void PcmAudioEngine::decodeAtLeast(qint64 bytes)
{
    unsigned char buffer[16384];
    while (m_pending.size() < bytes && !m_endOfStream) {
        size_t done = 0;
        const int result = mpg123_read(m_decoder, buffer, sizeof buffer, &done);
        if (done > 0)
            m_pending.append(reinterpret_cast<const char *>(buffer), qsizetype(done));
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT)
            continue;
        // The end, or a decoder error: what was decoded still plays.
        if (result != MPG123_DONE || done == 0)
            m_endOfStream = true;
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
    m_sink->suspend();
    m_paused = true;
}

void PcmAudioEngine::resume()
{
    if (!m_sink)
        return;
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
}

void PcmAudioEngine::dispose()
{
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
    if (device.id() == m_device.id() && m_deviceWorks)
        return true;
    const bool wasRunning = m_feeding && !m_paused;
    const bool wasActive = m_feeding || m_paused;
    const qint64 position = positionMs();
    stop();
    m_device = device;
    if (!m_decoder)
        return !device.isNull();
    m_deviceWorks = !device.isNull() && device.isFormatSupported(m_format);
    if (!m_deviceWorks)
        return false;
    if (wasActive) {
        playFrom(position);
        if (!m_feeding)
            return false;
        if (!wasRunning)
            pause();
    }
    return true;
}
