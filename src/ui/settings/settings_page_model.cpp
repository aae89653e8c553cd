#include "settings_page_model.h"

#include "legal_document.h"

#include "app/store/app_settings.h"
#include "core/time/month_names.h"

#include <QVariantMap>

SettingsPageModel::SettingsPageModel(QObject *parent)
    : QObject(parent)
{
}

void SettingsPageModel::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &AppStore::changed, this, &SettingsPageModel::changed);
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

int SettingsPageModel::hiddenSongCount() const
{
    return m_store ? m_store->hiddenSongCount() : 0;
}

QString SettingsPageModel::agreementText() const
{
    return agreementText(m_store ? m_store->settings().legalAt : std::nullopt, LegalDocument::contactAddress());
}

QVariantList SettingsPageModel::startPages() const
{
    const auto page = [](const char *name, const char *label) {
        return QVariantMap{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("label"), QLatin1String(label)}};
    };
    return {page("explore", "Explore"), page("trending", "Trending"), page("liked", "Liked songs")};
}

QString SettingsPageModel::footerText() const
{
    return QStringLiteral("Tallowen ") + AppSettings::AppVersion;
}

QString SettingsPageModel::notInterestedText(int count)
{
    if (count <= 0)
        return QStringLiteral("Right-click a suggested song and choose “Not Interested” to keep it out of Explore and Trending.");
    return QString::number(count) + (count == 1 ? QStringLiteral(" song is") : QStringLiteral(" songs are"))
        + QStringLiteral(" kept out of Explore and Trending.");
}

QString SettingsPageModel::settingsDateText(const QDateTime &at, const QTimeZone &zone)
{
    const QDate date = at.toTimeZone(zone).date();
    return QString::number(date.day()) + QLatin1Char(' ') + monthAbbreviation(date.month()) + QLatin1Char(' ')
        + QString::number(date.year());
}

QString SettingsPageModel::agreementText(const std::optional<QDateTime> &legalAt, const QString &contact,
                                         const QTimeZone &zone)
{
    const QString tail = QStringLiteral("Last updated ") + LegalDocument::updatedOn()
        + QStringLiteral(". Questions about your data: ") + contact;
    if (!legalAt || !legalAt->isValid())
        return tail;
    return QStringLiteral("You agreed on ") + settingsDateText(*legalAt, zone) + QStringLiteral(". ") + tail;
}
