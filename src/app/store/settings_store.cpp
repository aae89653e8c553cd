#include "app/store/settings_store.h"

#include "app/store/app_navigation.h"
#include "core/errors/error_hooks.h"
#include "core/records/json_fields.h"

#include <QCoreApplication>

SettingsStore::SettingsStore(const AppDataFolder &folder, const AppSettings &stored, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_clock(clock)
    , m_settings(stored)
{
    // A volume dragged just before quitting is still written.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SettingsStore::flushPendingSave);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::addContributor(Contributor contributor)
{
    m_contributors.push_back(std::move(contributor));
}

AppSettings SettingsStore::current() const
{
    AppSettings settings = m_settings;
    for (const Contributor &contribute : m_contributors)
        contribute(settings);
    return settings;
}

bool SettingsStore::save()
{
    return write(current());
}

bool SettingsStore::write(const AppSettings &settings)
{
    try {
        const std::string text = JsonFields::compact(settings.toJson());
        m_folder.protectedFile(AppSettings::FileName).writeBytes(QByteArray::fromStdString(text));
        return true;
    } catch (...) {
        ErrorHooks::report(std::current_exception());
        return false;
    }
}

void SettingsStore::scheduleSave()
{
    if (m_saveTimer)
        return;
    m_saveTimer = m_clock.singleShot(VolumeSaveDelayMs, this, [this] {
        m_saveTimer = 0;
        save();
    });
}

void SettingsStore::flushPendingSave()
{
    if (!m_saveTimer)
        return;
    m_clock.cancel(m_saveTimer);
    m_saveTimer = 0;
    save();
}

QDateTime SettingsStore::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
}

void SettingsStore::setBackdrop(const QString &themeId)
{
    m_settings.backdrop = themeId;
    save();
    Q_EMIT backdropChanged();
    Q_EMIT changed();
}

void SettingsStore::setReduceMotion(bool on)
{
    m_settings.reduceMotion = on;
    save();
    Q_EMIT reduceMotionChanged();
    Q_EMIT changed();
}

void SettingsStore::setPageTransitions(bool on)
{
    m_settings.pageTransitions = on;
    save();
    Q_EMIT pageTransitionsChanged();
    Q_EMIT changed();
}

void SettingsStore::setStartPage(const QString &pageName)
{
    // Only a page the shell has can be the start page.
    if (!AppNav::pageFromName(pageName))
        return;
    m_settings.startPage = pageName;
    save();
    Q_EMIT startPageChanged();
    Q_EMIT changed();
}

void SettingsStore::setAutoplay(bool on)
{
    m_settings.autoplay = on;
    save();
    Q_EMIT autoplayChanged();
    Q_EMIT changed();
}

void SettingsStore::setLyricsOpen(bool on)
{
    if (m_settings.lyricsOpen == on)
        return;
    m_settings.lyricsOpen = on;
    save();
    Q_EMIT lyricsOpenChanged();
    Q_EMIT changed();
}

void SettingsStore::setUserName(const QString &name)
{
    m_settings.userName = name.trimmed();
    save();
    Q_EMIT userNameChanged();
    Q_EMIT changed();
}

void SettingsStore::setUserEmail(const QString &email)
{
    m_settings.userEmail = email.trimmed().toLower();
    save();
    Q_EMIT userEmailChanged();
    Q_EMIT gatesChanged();
    Q_EMIT changed();
}

void SettingsStore::setAudioOutput(const std::optional<QString> &outputId)
{
    m_settings.audioOutput = outputId;
    save();
}

void SettingsStore::markWhatsNewSeen()
{
    m_settings.seenVersion = AppSettings::AppVersion;
    save();
    Q_EMIT gatesChanged();
    Q_EMIT changed();
}

void SettingsStore::acceptLegalTerms()
{
    m_settings.legalVersion = 1;
    m_settings.legalAt = now();
    save();
    Q_EMIT gatesChanged();
    Q_EMIT changed();
}

void SettingsStore::completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                                       const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom)
{
    const QDateTime at = now();
    m_settings.userName = name.trimmed();
    // An address the flow took over from an earlier sign-in stays exactly as it was.
    if (!reusedEmail || m_settings.userEmail.isEmpty())
        m_settings.userEmail = email.trimmed().toLower();
    m_settings.ageRange = ageRange;
    m_settings.heardFrom = heardFrom;
    m_settings.welcomed = true;
    m_settings.legalVersion = 1;
    m_settings.legalAt = at;
    m_settings.seenVersion = AppSettings::AppVersion;
    if (!m_settings.joinedAt)
        m_settings.joinedAt = at;
    save();
    Q_EMIT userNameChanged();
    Q_EMIT userEmailChanged();
    Q_EMIT gatesChanged();
    Q_EMIT changed();
}
