#include "platform/audio/mp3_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <mpg123.h>

#include <algorithm>
#include <cstdio>

namespace {

bool libraryReady()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

mpg123_handle *openHandle(const QString &filePath)
{
    if (!libraryReady())
        return nullptr;
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle)
        return nullptr;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(handle, QFile::encodeName(filePath).constData()) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    return handle;
}

void closeHandle(mpg123_handle *handle)
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

} // namespace

Mp3Decoder::~Mp3Decoder()
{
    if (m_handle)
        closeHandle(m_handle);
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString &filePath, Failure &failure)
{
    failure = Failure::None;
    mpg123_handle *handle = openHandle(filePath);
    if (!handle) {
        failure = Failure::CannotOpen;
        return nullptr;
    }
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder);
    decoder->m_handle = handle;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
        failure = Failure::CannotDecode;
        return nullptr;
    }
    channels = std::max(1, channels);
    rate = std::max(8000L, rate);
    // One output format for the whole song, whatever later frames say.
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        failure = Failure::CannotDecode;
        return nullptr;
    }
    decoder->m_rate = int(rate);
    decoder->m_channels = channels;

    mpg123_frameinfo info {};
    const qint64 framesAt = qint64(mpg123_tell_stream(handle));
    const qint64 fileBytes = QFileInfo(filePath).size();
    if (mpg123_info(handle, &info) == MPG123_OK && info.vbr == MPG123_CBR && info.bitrate > 0 && framesAt >= 0
        && fileBytes > framesAt) {
        decoder->m_estimatedMs = (fileBytes - framesAt) * 8 / info.bitrate;
    } else if (const off_t samples = mpg123_length(handle); samples > 0) {
        decoder->m_estimatedMs = qint64(samples) * 1000 / rate;
    }
    return decoder;
}

qint64 Mp3Decoder::scanLengthMs(const QString &filePath)
{
    mpg123_handle *handle = openHandle(filePath);
    if (!handle)
        return 0;
    qint64 lengthMs = 0;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_scan(handle) == MPG123_OK && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
        if (const off_t samples = mpg123_length(handle); samples > 0)
            lengthMs = qint64(samples) * 1000 / rate;
    }
    closeHandle(handle);
    return lengthMs;
}

qint64 Mp3Decoder::read(unsigned char *buffer, qint64 size, bool &ended)
{
    size_t done = 0;
    const int result = mpg123_read(m_handle, buffer, size_t(size), &done);
    // The end, or a decoder error: what was decoded still plays.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT && (result != MPG123_DONE || done == 0))
        ended = true;
    return qint64(done);
}

qint64 Mp3Decoder::seek(qint64 ms)
{
    const off_t landed = mpg123_seek(m_handle, off_t(std::max<qint64>(0, ms) * m_rate / 1000), SEEK_SET);
    if (landed < 0) {
        mpg123_seek(m_handle, 0, SEEK_SET);
        return -1;
    }
    return qint64(landed) * 1000 / m_rate;
}
