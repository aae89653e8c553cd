#include "platform/audio/default_output_watcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>

#include <atomic>
#include <memory>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

DefaultOutputWatcher::DefaultOutputWatcher(QObject *parent)
    : QObject(parent)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tallowen");
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &DefaultOutputWatcher::onState, this);
    // No server of our own is started: without one, Qt's view of the default stands.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    pa_threaded_mainloop_start(m_loop);
}

DefaultOutputWatcher::~DefaultOutputWatcher()
{
    if (m_context) {
        if (m_loop)
            pa_threaded_mainloop_lock(m_loop);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
    }
    // Joins the client library's thread: no callback reaches this object after here.
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context)
        pa_context_unref(m_context);
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

DefaultOutputWatcher *DefaultOutputWatcher::shared()
{
    static QPointer<DefaultOutputWatcher> watcher;
    if (!watcher)
        watcher = new DefaultOutputWatcher(QCoreApplication::instance());
    return watcher;
}

void DefaultOutputWatcher::onState(pa_context *context, void *self)
{
    if (pa_context_get_state(context) != PA_CONTEXT_READY)
        return;
    pa_context_set_subscribe_callback(context, [](pa_context *changed, pa_subscription_event_type_t event, uint32_t index,
                                                  void *watcher) { onEvent(changed, int(event), index, watcher); },
                                      self);
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK);
    if (pa_operation *subscribing = pa_context_subscribe(context, mask, nullptr, nullptr))
        pa_operation_unref(subscribing);
    static_cast<DefaultOutputWatcher *>(self)->askDefault();
}

void DefaultOutputWatcher::onEvent(pa_context *, int event, quint32, void *self)
{
    auto *watcher = static_cast<DefaultOutputWatcher *>(self);
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
        watcher->askDefault();
        return;
    }
    // A sink came or went.
    QMetaObject::invokeMethod(watcher, [watcher] { Q_EMIT watcher->outputsChanged(); }, Qt::QueuedConnection);
}

// On the client library's thread, which holds its lock while it runs callbacks.
void DefaultOutputWatcher::askDefault()
{
    pa_operation *asking = pa_context_get_server_info(m_context, [](pa_context *, const pa_server_info *info, void *self) {
        if (!info)
            return;
        auto *watcher = static_cast<DefaultOutputWatcher *>(self);
        const QString sinkName = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
        // Queued to this object's thread; dropped when the object is gone first.
        QMetaObject::invokeMethod(watcher, [watcher, sinkName] { watcher->setDefault(sinkName); }, Qt::QueuedConnection);
    }, this);
    if (asking)
        pa_operation_unref(asking);
}

void DefaultOutputWatcher::setDefault(const QString &sinkName)
{
    if (sinkName == m_defaultSink)
        return;
    m_defaultSink = sinkName;
    Q_EMIT outputsChanged();
}

namespace {

// One question about a sink; kept by the answer as long as by the one asking, who may stop waiting.
struct SinkQuestion {
    QSemaphore answered;
    std::atomic_bool found = false;
};

} // namespace

bool DefaultOutputWatcher::hasSink(const QString &sinkName, int timeoutMs) const
{
    if (!m_loop || !m_context)
        return true;
    auto question = std::make_shared<SinkQuestion>();
    pa_threaded_mainloop_lock(m_loop);
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(m_loop);
        return true;
    }
    // The answer's last call (the list's end, or the error for an unknown name) lets go of it.
    auto *held = new std::shared_ptr<SinkQuestion>(question);
    pa_operation *asking = pa_context_get_sink_info_by_name(
        m_context, sinkName.toUtf8().constData(),
        [](pa_context *, const pa_sink_info *info, int last, void *data) {
            auto *asked = static_cast<std::shared_ptr<SinkQuestion> *>(data);
            if (info)
                (*asked)->found = true;
            if (last != 0) {
                (*asked)->answered.release();
                delete asked;
            }
        },
        held);
    if (asking)
        pa_operation_unref(asking);
    else
        delete held;
    pa_threaded_mainloop_unlock(m_loop);
    if (!asking || !question->answered.tryAcquire(1, timeoutMs))
        return true;
    return question->found;
}
