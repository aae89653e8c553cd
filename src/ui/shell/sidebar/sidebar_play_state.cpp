#include "sidebar_play_state.h"

#include "sidebar_model.h"
#include "ui/kit/env/ui_task_guard.h"

namespace {

QCoro::Task<void> runPlay(QPointer<SidebarPlayState> button, AppStore *store, SidebarEntry entry,
                          std::function<void(SidebarPlayState *)> done)
{
    try {
        QCoro::Task<void> playing = SidebarModel::playEntry(store, std::move(entry));
        co_await playing;
    } catch (...) {
        // A failed play leaves nothing to show here; the button is ready again.
    }
    if (button)
        done(button.data());
}

} // namespace

SidebarPlayState::SidebarPlayState(QObject *parent)
    : QObject(parent)
{
}

void SidebarPlayState::setModel(SidebarModel *model)
{
    if (model == m_model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void SidebarPlayState::setEntryKey(const QString &key)
{
    if (key == m_entryKey)
        return;
    m_entryKey = key;
    Q_EMIT entryKeyChanged();
}

void SidebarPlayState::tap()
{
    if (m_busy || !m_model || !m_model->store())
        return;
    const std::optional<SidebarEntry> entry = m_model->entry(m_entryKey);
    if (!entry)
        return;
    setBusy(true);
    UiTaskGuard::start(runPlay(QPointer<SidebarPlayState>(this), m_model->store(), *entry,
                               [](SidebarPlayState *button) { button->setBusy(false); }),
                       QStringLiteral("Playing from the sidebar"));
}

void SidebarPlayState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
