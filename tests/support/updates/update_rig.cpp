/*
 * Starts a sleep process to play the app and hands its process id, with the rig's folders, key and
 * manifest address, to the updater's settings; the process is killed when the rig goes.
 */
#include "support/updates/update_rig.h"

#include "support/updates/installer_processes.h"
#include "support/updates/test_release_key.h"

#include <QTest>

UpdateRig::UpdateRig(const TestReleaseKey &key, const QString &installFolder)
    : storage(key)
    , m_key(key)
    , m_installFolder(installFolder)
{
    app.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    app.waitForStarted();
}

UpdateRig::~UpdateRig()
{
    endApp();
}

UpdateServiceSettings UpdateRig::settings(const QString &currentVersion)
{
    UpdateServiceSettings settings;
    settings.updatesFolder = updatesFolder();
    settings.manifestUrl = storage.manifestUrl();
    settings.publicKey = m_key.publicKeyBase64();
    settings.currentVersion = currentVersion;
    settings.installFolder = installFolder();
    settings.processId = app.processId();
    // The action captures this, so the settings must not be used after the rig is gone.
    settings.exitAction = [this] { ++exits; };
    return settings;
}

void UpdateRig::endApp()
{
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        // Waiting lets Qt reap the child, which would otherwise linger as a zombie.
        app.waitForFinished();
    }
}

bool UpdateRig::waitForInstaller(const QString &scriptPath)
{
    return QTest::qWaitFor([&scriptPath] { return !installerRunning(scriptPath); }, 60000);
}
