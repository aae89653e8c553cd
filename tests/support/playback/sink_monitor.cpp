#include "support/playback/sink_monitor.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>

#include <cstdlib>
#include <cstring>

SinkMonitor::SinkMonitor(const QString &sinkName, QObject *parent)
    : QObject(parent)
    , m_sinkName(sinkName)
{
    m_sinceArm.start();
}

SinkMonitor::~SinkMonitor()
{
    stop();
}

bool SinkMonitor::start()
{
    const QString monitorId = m_sinkName + QStringLiteral(".monitor");
    QAudioDevice monitor;
    for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
        if (QString::fromUtf8(device.id()) == monitorId)
            monitor = device;
    }
    if (monitor.isNull()) {
        m_recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=") + monitorId, QStringLiteral("--raw"),
                                                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                                   QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=5")});
        if (!m_recorder.waitForStarted(5000))
            return false;
        m_input = &m_recorder;
        connect(m_input, &QIODevice::readyRead, this, &SinkMonitor::readAvailable);
        // parec ends at once when the sound server has no such monitor.
        return !m_recorder.waitForFinished(300);
    }
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(monitor, format);
    // Small fragments: the first sound is seen within a few milliseconds of reaching the sink.
    m_source->setBufferSize(SampleRate * 4 / 100);
    m_input = m_source->start();
    if (!m_input)
        return false;
    connect(m_input, &QIODevice::readyRead, this, &SinkMonitor::readAvailable);
    return true;
}

void SinkMonitor::stop()
{
    if (m_source)
        m_source->stop();
    m_source.reset();
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(3000);
    }
    m_input = nullptr;
}

void SinkMonitor::arm()
{
    if (m_input)
        m_input->readAll();
    m_partial.clear();
    m_sinceArm.restart();
    m_firstSoundNs.reset();
    m_lastSoundNs = 0;
    m_loudFrames = 0;
}

qint64 SinkMonitor::quietForMs() const
{
    return (m_sinceArm.nsecsElapsed() - m_lastSoundNs) / 1000000;
}

void SinkMonitor::readAvailable()
{
    const QByteArray data = m_partial + m_input->readAll();
    const qint64 now = m_sinceArm.nsecsElapsed();
    const int frames = int(data.size() / 4);
    m_partial = data.mid(qsizetype(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        qint16 left = 0;
        qint16 right = 0;
        std::memcpy(&left, data.constData() + i * 4, 2);
        std::memcpy(&right, data.constData() + i * 4 + 2, 2);
        if (std::abs(int(left)) > Threshold || std::abs(int(right)) > Threshold) {
            ++m_loudFrames;
            m_lastSoundNs = now;
            if (!m_firstSoundNs)
                m_firstSoundNs = now;
        }
    }
}
