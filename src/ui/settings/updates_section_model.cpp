#include "updates_section_model.h"

#include "ui/kit/env/ui_task_guard.h"

#include <cmath>

UpdatesSectionModel::UpdatesSectionModel(QObject *parent)
    : QObject(parent)
{
}

void UpdatesSectionModel::setService(UpdateServiceInterface *service)
{
    if (service == m_service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &UpdateServiceInterface::changed, this, &UpdatesSectionModel::serviceChanged);
    serviceChanged();
}

void UpdatesSectionModel::serviceChanged()
{
    // The folder is looked at when an update becomes ready, not on every redraw.
    const bool wasAsked = m_refusal.has_value();
    if (!ready())
        m_refusal.reset();
    else if (!wasAsked)
        m_refusal = m_service->installRefusal().value_or(QString());
    Q_EMIT changed();
}

bool UpdatesSectionModel::ready() const
{
    return m_service && m_service->status() == UpdateStatus::ready && m_service->hasManifest();
}

QString UpdatesSectionModel::percentText(double progress)
{
    // Halves go away from zero: 12.5 is 13.
    return QString::number(std::lround(progress * 100));
}

QString UpdatesSectionModel::title() const
{
    if (!m_service)
        return QString();
    const QString running = m_service->currentVersion();
    const QString found = m_service->manifestOrEmpty().version;
    switch (m_service->status()) {
    case UpdateStatus::idle:
        return m_service->updatedMarker().isEmpty() ? QStringLiteral("You're on Tallowen ") + running
                                                    : QStringLiteral("Updated to Tallowen ") + running;
    case UpdateStatus::checking:
        return QStringLiteral("Checking for updates…");
    case UpdateStatus::upToDate:
        return QStringLiteral("Tallowen is up to date");
    case UpdateStatus::downloading:
        return QStringLiteral("Downloading Tallowen ") + found + QStringLiteral("…");
    case UpdateStatus::ready:
        return QStringLiteral("Tallowen ") + found + QStringLiteral(" is ready");
    case UpdateStatus::failed:
        break;
    }
    return QStringLiteral("You're on Tallowen ") + running;
}

QString UpdatesSectionModel::subtitle() const
{
    if (!m_service)
        return QString();
    const QString running = m_service->currentVersion();
    switch (m_service->status()) {
    case UpdateStatus::idle:
        return m_service->errorText().isEmpty()
            ? QStringLiteral("New versions are found and downloaded by themselves; you choose when to restart.")
            : m_service->errorText();
    case UpdateStatus::checking:
        return QStringLiteral("You're on Tallowen ") + running + QLatin1Char('.');
    case UpdateStatus::upToDate:
        return QStringLiteral("Version ") + running + QStringLiteral(". New versions download by themselves.");
    case UpdateStatus::downloading:
        return percentText(m_service->progress()) + QStringLiteral("% · it carries on in the background.");
    case UpdateStatus::ready: {
        // An update this folder cannot take would only be lost at the restart: say why instead.
        if (m_refusal && !m_refusal->isEmpty())
            return *m_refusal;
        const QString notes = m_service->manifestOrEmpty().notes;
        return notes.trimmed().isEmpty() ? QStringLiteral("Restart Tallowen to start using it.") : notes;
    }
    case UpdateStatus::failed:
        break;
    }
    return m_service->errorText().isEmpty() ? QStringLiteral("Couldn't check for updates.") : m_service->errorText();
}

bool UpdatesSectionModel::subtitleIsError() const
{
    return m_service && m_service->status() == UpdateStatus::failed;
}

bool UpdatesSectionModel::offersRestart() const
{
    return ready() && m_refusal && m_refusal->isEmpty();
}

bool UpdatesSectionModel::canCheck() const
{
    return m_service && m_service->status() != UpdateStatus::checking && m_service->status() != UpdateStatus::downloading;
}

void UpdatesSectionModel::checkNow()
{
    if (canCheck())
        UiTaskGuard::start(m_service->check(), QStringLiteral("Checking for updates"));
}

void UpdatesSectionModel::restart()
{
    if (offersRestart())
        m_service->apply(true);
}
