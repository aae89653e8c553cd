#pragma once

#include "core/time/clock.h"
#include "updater/check/update_manifest.h"
#include "updater/update_service_interface.h"
#include "updater/update_status.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>

class AppDataFolder;
class InstallExitHooks;

// Where the updater keeps its files and what it needs to know about the running app.
struct UpdateServiceSettings {
    QString updatesFolder;
    QUrl manifestUrl;
    QString publicKey;      // standard Base64 of the 32-byte release key
    QString currentVersion;
    QString installFolder;  // holds "tallowen" and "data/app.so"
    qint64 processId = 0;   // the process the installer waits for: the app's own
    std::function<void()> exitAction;
    InstallExitHooks *exitHooks = nullptr; // may be none
    // How long the installer waits for the new version's window before it puts the old one back.
    int startWaitSeconds = 60;
};

// Finds, verifies, downloads and installs signed releases: checks latest.json 20 s after start
// and every 6 h, downloads a newer validly signed archive into the updates folder, and installs
// it when asked through install.sh after the app has exited. A change notifier: `changed` follows
// every change of status, progress, manifest, error text or updated marker. The store keeps it for
// the whole process; it is not meant to be destroyed while a check runs.
class UpdateService : public UpdateServiceInterface
{
    Q_OBJECT
public:
    static constexpr qint64 FirstCheckDelayMs = 20'000;
    static constexpr qint64 CheckIntervalMs = 6LL * 60 * 60 * 1000;
    static constexpr qint64 MaxManifestBytes = 64 * 1024;

    UpdateService(UpdateServiceSettings settings, Clock &clock, QObject *parent = nullptr);
    ~UpdateService() override;

    // The version this build was made as ("1.1.2"), from the project version.
    static QString runningVersion();
    // The release key the build was configured with (TALLOWEN_UPDATE_PUBLIC_KEY).
    static QString builtInPublicKey();
    // The key releases are checked against: the built-in one. A build made without one (a
    // development build, which would refuse every update) takes TALLOWEN_UPDATE_PUBLIC_KEY from
    // the environment instead, so it can be tried against an update storage of its own; a build
    // with a key never looks there.
    static QString releaseKey(const QString &builtIn, const QString &fromEnvironment);
    // The account server's update storage: <base>/storage/v1/object/public/updates/latest.json,
    // the base overridable with TALLOWEN_ACCOUNT_URL.
    static QUrl defaultManifestUrl();
    // The service's settings for this run: the updates folder inside `folder`, the built-in key,
    // the running program's folder, this process and an exit with code 0.
    static UpdateServiceSettings settingsFor(const AppDataFolder &folder, InstallExitHooks *exitHooks);

    UpdateStatus status() const override { return m_status; }
    double progress() const override { return m_progress; }
    const std::optional<UpdateManifest> &manifest() const override { return m_manifest; }
    QString errorText() const override { return m_errorText; }
    // The version text of the last successful install, reported once at start.
    QString updatedMarker() const override { return m_updatedMarker; }
    const UpdateServiceSettings &settings() const { return m_settings; }
    QString currentVersion() const override { return m_settings.currentVersion; }

    // Clean-up at once, then a check 20 s later and one every 6 h (first tick 6 h after start).
    void start();
    // Starts a check, or joins the running one. Never fails: failures become the failed status.
    QCoro::Task<void> check() override;
    bool isChecking() const { return m_checkInFlight; }

    // Installs the ready update: writes install.sh, starts it detached and ends the app. Does
    // nothing unless an update is ready.
    void apply(bool restart = true) override;
    // Whether "Restart to update" may be offered: the install folder holds the program, nothing
    // but what its install manifest lists (an install never replaces a folder with other files in
    // it, such as a downloads folder the app was unpacked into), its parent can take the swap,
    // and the installer's tools are there. The sentence says why not; none when it may.
    std::optional<QString> installRefusal() const override;

    QString archivePath(const UpdateManifest &manifest) const;
    QString resultPath() const;
    QString scriptPath() const;
    // Touched by the new version once its window shows (TALLOWEN_UPDATE_STARTED).
    QString startedPath() const;

    // Reads the last install's result and removes files that are no longer of use.
    void cleanUp();

Q_SIGNALS:
    void checkFinished();

private:
    QCoro::Task<void> runCheck();
    QCoro::Task<boost::json::value> fetchManifest(QUrl url);
    QCoro::Task<void> download(UpdateManifest manifest);
    QUrl downloadUrl(const UpdateManifest &manifest) const;
    void fail(const QString &text);
    void markReady();
    void setProgress(double progress);

    UpdateServiceSettings m_settings;
    Clock &m_clock;
    std::unique_ptr<ClockRepeatingTimer> m_repeating;
    bool m_started = false;

    UpdateStatus m_status = UpdateStatus::idle;
    double m_progress = 0;
    std::optional<UpdateManifest> m_manifest;
    QString m_errorText;
    QString m_updatedMarker;
    bool m_checkInFlight = false;
};
