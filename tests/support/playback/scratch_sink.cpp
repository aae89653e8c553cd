#include "support/playback/scratch_sink.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>

namespace {

QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool listed(const QString &name)
{
    const QByteArray id = name.toUtf8();
    for (const QAudioDevice &device : QMediaDevices::audioOutputs()) {
        if (device.id() == id)
            return true;
    }
    return false;
}

} // namespace

ScratchSink::ScratchSink(const QString &namePrefix, const QString &description)
    : m_name(namePrefix + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()))
    , m_description(description)
{
    // The module's argument parser wants the property list quoted, and the value inside it.
    QString quoted = description;
    quoted.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    m_module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + m_name,
                      QStringLiteral("sink_properties=\"device.description='") + quoted + QStringLiteral("'\"")});
    m_ready = !m_module.isEmpty() && QTest::qWaitFor([this] { return listed(m_name); }, 5000);
}

ScratchSink::~ScratchSink()
{
    remove();
}

void ScratchSink::remove()
{
    if (m_module.isEmpty())
        return;
    pactl({QStringLiteral("unload-module"), m_module});
    m_module.clear();
}
