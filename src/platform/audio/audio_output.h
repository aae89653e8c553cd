#pragma once

#include <QObject>
#include <QString>

namespace AudioOutputKinds {
Q_NAMESPACE

// What kind of device an output is, for its icon in the output picker.
enum class AudioOutputKind { Speakers, Headphones, Bluetooth, Tv, Other };
Q_ENUM_NS(AudioOutputKind)

} // namespace AudioOutputKinds

using AudioOutputKind = AudioOutputKinds::AudioOutputKind;

// One output of the sound server (a PulseAudio or PipeWire sink).
struct AudioOutput
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(AudioOutputKind kind MEMBER kind)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    Q_PROPERTY(bool present MEMBER present)

public:
    QString id;   // the sink's name; stable across restarts, so it is what the settings keep
    QString name; // the sink's description
    AudioOutputKind kind = AudioOutputKind::Other;
    bool isDefault = false;
    // The sound server has the sink now. A saved output that is gone is still a record, not playable.
    bool present = false;

    // "Speakers [AudioOutputKind.speakers, default, present]"
    QString toString() const;

    friend bool operator==(const AudioOutput &, const AudioOutput &) = default;
};

// "AudioOutputKind.speakers" and so on.
QString audioOutputKindText(AudioOutputKind kind);
