#pragma once

#include "app/store/app_settings.h"
#include "core/appdata/app_data_folder.h"
#include "core/time/clock.h"

#include <QObject>

#include <functional>
#include <vector>

// The user's settings and settings.json. Each setter changes the value, writes the file, then
// announces that one setting; the file is always written whole. Other parts of the app keep some
// of the file's values themselves (the library, the player's volume, the performance mode): they
// add a contributor that copies them into every write.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    // A burst of volume changes is written once, this long after its first change.
    static constexpr qint64 VolumeSaveDelayMs = 600;

    using Contributor = std::function<void(AppSettings &)>;

    SettingsStore(const AppDataFolder &folder, const AppSettings &stored, Clock &clock, QObject *parent = nullptr);
    ~SettingsStore() override;

    void addContributor(Contributor contributor);

    // The values this store keeps (the contributed ones as they were read at start).
    const AppSettings &values() const { return m_settings; }
    // Everything settings.json gets now.
    AppSettings current() const;
    // Writes settings.json from `current()`; a failed write goes to errors.log and answers false.
    bool save();
    bool write(const AppSettings &settings);
    // The volume's delayed save.
    void scheduleSave();
    bool savePending() const { return m_saveTimer != 0; }
    void flushPendingSave();

    void setBackdrop(const QString &themeId);
    void setReduceMotion(bool on);
    void setPageTransitions(bool on);
    // Only the name of a page the shell has.
    void setStartPage(const QString &pageName);
    void setAutoplay(bool on);
    void setLyricsOpen(bool on);
    void setUserName(const QString &name);
    void setUserEmail(const QString &email);
    // Saved without an announcement: nothing on screen shows it.
    void setAudioOutput(const std::optional<QString> &outputId);
    void markWhatsNewSeen();
    void acceptLegalTerms();
    // The first-run flow's answers, all in one write; see AppStore::completeOnboarding.
    void completeOnboarding(const QString &name, const QString &email, bool reusedEmail,
                            const std::optional<QString> &ageRange, const std::optional<QString> &heardFrom);

Q_SIGNALS:
    void backdropChanged();
    void reduceMotionChanged();
    void pageTransitionsChanged();
    void startPageChanged();
    void autoplayChanged();
    void lyricsOpenChanged();
    void userNameChanged();
    void userEmailChanged();
    // welcomed, legal_version and seen_version: what the gates read.
    void gatesChanged();
    // Once after every setter, after its own signal.
    void changed();

private:
    QDateTime now() const;

    AppDataFolder m_folder;
    Clock &m_clock;
    AppSettings m_settings;
    std::vector<Contributor> m_contributors;
    Clock::TimerId m_saveTimer = 0;
};
