#pragma once

#include <QObject>
#include <QString>

struct pa_context;
struct pa_threaded_mainloop;

// Which output the sound server plays on by default, kept up to date as the user changes it in the
// desktop's sound settings. QtMultimedia learns the default once, when it starts, so this asks the
// server itself (PulseAudio, or PipeWire's PulseAudio service) and listens to its change events on
// the client library's own thread; the answers reach this object on its thread.
class DefaultOutputWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DefaultOutputWatcher(QObject *parent = nullptr);
    ~DefaultOutputWatcher() override;

    // The one watcher of the process, made on first use and owned by the application object.
    static DefaultOutputWatcher *shared();

    // The default sink's name; empty until the server has answered (or when there is no server).
    QString defaultSinkName() const { return m_defaultSink; }

    // Whether the server has a sink of that name right now, asked of the server itself and waited
    // for up to `timeoutMs`. Opening a stream on a sink that went a moment ago never comes back in
    // QtMultimedia, whose list of outputs learns of the loss later. True when the server cannot
    // tell (none, not connected yet, no answer in time).
    bool hasSink(const QString &sinkName, int timeoutMs = 1000) const;

Q_SIGNALS:
    // The default sink changed, or a sink came or went.
    void outputsChanged();

private:
    static void onState(pa_context *context, void *self);
    static void onEvent(pa_context *context, int event, quint32 index, void *self);
    void askDefault();
    void setDefault(const QString &sinkName);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    QString m_defaultSink;
};
