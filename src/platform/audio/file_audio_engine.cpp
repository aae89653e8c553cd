#include "platform/audio/file_audio_engine.h"

#include "core/time/clock.h"
#include "platform/audio/audio_open_error.h"
#include "platform/audio/volume_curve.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QUrl>

#include <QCoroSignal>

#include <mpg123.h>

#include <algorithm>
#include <chrono>

namespace {

const QString OpenFailed = QStringLiteral("The sound system couldn’t open the song");

// The engine holding an open song, if any.
FileAudioEngine *s_holder = nullptr;

// The song's length from its MPEG frames; the playback backend often learns it only once playing.
qint64 scannedLengthMs(const QString &filePath)
{
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready)
        return 0;
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle)
        return 0;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    qint64 lengthMs = 0;
    if (mpg123_open(handle, QFile::encodeName(filePath).constData()) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_scan(handle) == MPG123_OK && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
            const off_t samples = mpg123_length(handle);
            if (samples > 0)
                lengthMs = qint64(samples) * 1000 / rate;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return lengthMs;
}

} // namespace

FileAudioEngine::FileAudioEngine(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_output(QMediaDevices::defaultAudioOutput())
{
    m_output.setVolume(float(VolumeCurve::amplitude(m_volume)));
}

FileAudioEngine::~FileAudioEngine()
{
    dispose();
}

QCoro::Task<void> FileAudioEngine::open(QString filePath)
{
    const quint64 generation = ++m_openGeneration;
    stop();
    close();
    if (m_disposed || (s_holder && s_holder != this))
        throw AudioOpenError(OpenFailed, filePath);

    QPointer<FileAudioEngine> self(this);
    bool loaded = co_await tryLoad(filePath);
    if (!self)
        throw AudioOpenError(OpenFailed, filePath);
    if (!loaded && generation == m_openGeneration && !m_disposed) {
        close();
        co_await m_clock.sleep(OpenRetryDelayMs, this);
        if (!self)
            throw AudioOpenError(OpenFailed, filePath);
        if (generation == m_openGeneration && !m_disposed && (!s_holder || s_holder == this))
            loaded = co_await tryLoad(filePath);
        if (!self)
            throw AudioOpenError(OpenFailed, filePath);
    }
    if (!loaded || generation != m_openGeneration || m_disposed) {
        if (generation == m_openGeneration)
            close();
        throw AudioOpenError(OpenFailed, filePath);
    }
    m_scannedMs = scannedLengthMs(filePath);
    m_opened = true;
    s_holder = this;
    setVolume(m_volume);
}

QCoro::Task<bool> FileAudioEngine::tryLoad(QString filePath)
{
    QPointer<FileAudioEngine> self(this);
    const quint64 generation = m_openGeneration;
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(&m_output);
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &FileAudioEngine::wakeLoad);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this, &FileAudioEngine::wakeLoad);
    m_player->setSource(QUrl::fromLocalFile(filePath));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LoadTimeoutMs);
    for (;;) {
        if (!self || generation != m_openGeneration)
            co_return false;
        if (m_player->error() != QMediaPlayer::NoError)
            co_return false;
        switch (m_player->mediaStatus()) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::BufferingMedia:
            co_return m_player->error() == QMediaPlayer::NoError;
        case QMediaPlayer::InvalidMedia:
            co_return false;
        default:
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            co_return false;
        // Awaited on the engine, not the player: close() deletes the player, and an awaiter whose
        // object is gone never resumes.
        m_wakePending = false;
        auto changed = qCoro(this, &FileAudioEngine::loadStatusChanged, left);
        co_await std::move(changed);
    }
}

void FileAudioEngine::wakeLoad()
{
    // One wake-up per wait: the awaiter resumes through a queued call, and a second one queued
    // before it ran would resume a coroutine that has moved on.
    if (m_wakePending)
        return;
    m_wakePending = true;
    Q_EMIT loadStatusChanged();
}

void FileAudioEngine::close()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
        m_player->setAudioOutput(nullptr);
        // Deleted later: close may run inside one of the player's own signals.
        m_player->disconnect(this);
        m_player.release()->deleteLater();
        // A load waiting for the player looks again and gives up.
        wakeLoad();
    }
    m_opened = false;
    m_playing = false;
    if (s_holder == this)
        s_holder = nullptr;
}

qint64 FileAudioEngine::durationMs() const
{
    if (!m_opened)
        return 0;
    return m_player->duration() > 0 ? m_player->duration() : m_scannedMs;
}

void FileAudioEngine::playFrom(qint64 positionMs)
{
    if (!m_opened)
        return;
    m_player->setPosition(std::max<qint64>(0, positionMs));
    m_player->play();
    m_playing = true;
}

qint64 FileAudioEngine::positionMs() const
{
    if (!m_opened)
        return 0;
    // After the end the backend may rewind its position; the song is then at its end.
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return durationMs();
    return std::max<qint64>(0, m_player->position());
}

void FileAudioEngine::pause()
{
    if (!m_opened)
        return;
    m_player->pause();
    m_playing = false;
}

void FileAudioEngine::resume()
{
    if (!m_opened)
        return;
    m_player->play();
    m_playing = true;
}

void FileAudioEngine::stop()
{
    if (!m_opened)
        return;
    m_player->stop();
    m_playing = false;
}

void FileAudioEngine::dispose()
{
    ++m_openGeneration;
    if (m_opened || s_holder == this)
        close();
    m_disposed = true;
}

void FileAudioEngine::setVolume(double level)
{
    m_volume = std::clamp(level, 0.0, 1.0);
    if (m_opened)
        m_output.setVolume(float(VolumeCurve::amplitude(m_volume)));
}

bool FileAudioEngine::hasEnded() const
{
    if (!m_opened || !m_playing)
        return false;
    // A song whose length nobody could read still ends.
    return m_player->mediaStatus() == QMediaPlayer::EndOfMedia;
}
