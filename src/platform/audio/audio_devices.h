#pragma once

#include "platform/audio/audio_output.h"

#include <QAudioDevice>
#include <QList>
#include <QString>

#include <optional>

// The outputs of the desktop's sound server as the output picker lists them. The sound server
// tells no form factor, so the kind comes from the sink's name and description: BlueZ sinks are
// Bluetooth, a headphone or headset sink is headphones, HDMI and DisplayPort are a TV.
class AudioDevices
{
public:
    // Every output the sound server has now: the default first, then by name.
    static QList<AudioOutput> listAudioOutputs();
    // The same; QtMultimedia reports no failure, an unreachable server gives no outputs.
    static QList<AudioOutput> listAudioOutputsOrEmpty() { return listAudioOutputs(); }
    // The output with that id, none when the sound server does not have it.
    static std::optional<AudioOutput> findOutput(const QString &id);
    // The device to open for an output id; a null device when it is gone.
    static QAudioDevice deviceFor(const QString &id);

    // `position` is the output's 0-based place in the server's list, for a name when it has none.
    static AudioOutput outputFor(const QString &id, const QString &description, bool isDefault, int position);
    static AudioOutputKind classifyAudioOutput(const QString &id, const QString &description);
};
