#pragma once

#include <QString>

#include <memory>

struct mpg123_handle_struct;

// One MP3 file decoded by libmpg123 into 16-bit PCM at the format of its first frame. Opening
// reads only the tags and the first frame, so a song can start at once; its length until then is
// an estimate (see estimatedLengthMs), and scanLengthMs reads every frame header for the exact one.
// An instance is used by one thread at a time; it may move between threads.
class Mp3Decoder
{
public:
    enum class Failure { None, CannotOpen, CannotDecode };

    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    // The decoder, or none with the reason in `failure`.
    static std::unique_ptr<Mp3Decoder> open(const QString &filePath, Failure &failure);
    // The exact length in ms from every frame header of the file; 0 when it cannot be read. Reads
    // the whole file: run it off the UI thread.
    static qint64 scanLengthMs(const QString &filePath);

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    // From the file's size and bit rate for a constant-rate file (the size is what is really
    // there, whatever its header says), else from the encoder's frame count; 0 when neither is
    // known.
    qint64 estimatedLengthMs() const { return m_estimatedMs; }

    // Decodes into `buffer`; the bytes written, 0 at the end. `ended` turns true at the end or at a
    // decoder error (what was decoded before still counts).
    qint64 read(unsigned char *buffer, qint64 size, bool &ended);
    // Moves to `ms`; gives where the decoder really landed, or -1 when it could not (it is back at
    // the start then).
    qint64 seek(qint64 ms);

private:
    Mp3Decoder() = default;

    mpg123_handle_struct *m_handle = nullptr;
    int m_rate = 44100;
    int m_channels = 2;
    qint64 m_estimatedMs = 0;
};
