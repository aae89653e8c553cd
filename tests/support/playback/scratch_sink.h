#pragma once

#include <QString>

// A PulseAudio null sink of the test's own, so that what it hears is this test's sound alone
// while other tests play on the shared sinks. Loaded with pactl, unloaded when it goes.
class ScratchSink
{
public:
    // The name gets the process id appended, after a dot, so parallel runs do not meet.
    ScratchSink(const QString &namePrefix, const QString &description);
    ~ScratchSink();

    ScratchSink(const ScratchSink &) = delete;
    ScratchSink &operator=(const ScratchSink &) = delete;

    // False when pactl could not load it, or QtMultimedia did not list it within 5 s.
    bool isReady() const { return m_ready; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    // Unloads it now, as an unplugged device goes.
    void remove();

private:
    QString m_name;
    QString m_description;
    QString m_module;
    bool m_ready = false;
};
