#include "platform/audio/audio_output.h"

QString audioOutputKindText(AudioOutputKind kind)
{
    switch (kind) {
    case AudioOutputKind::Speakers:
        return QStringLiteral("AudioOutputKind.speakers");
    case AudioOutputKind::Headphones:
        return QStringLiteral("AudioOutputKind.headphones");
    case AudioOutputKind::Bluetooth:
        return QStringLiteral("AudioOutputKind.bluetooth");
    case AudioOutputKind::Tv:
        return QStringLiteral("AudioOutputKind.tv");
    case AudioOutputKind::Other:
        break;
    }
    return QStringLiteral("AudioOutputKind.other");
}

QString AudioOutput::toString() const
{
    QString text = name + QStringLiteral(" [") + audioOutputKindText(kind);
    if (isDefault)
        text += QStringLiteral(", default");
    text += present ? QStringLiteral(", present]") : QStringLiteral(", absent]");
    return text;
}
