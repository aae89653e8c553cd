#pragma once

#include "support/manual_clock.h"
#include "support/temp_app_data.h"
#include "support/updates/fake_update_storage.h"
#include "updater/update_service.h"

#include <QProcess>
#include <QString>

class TestReleaseKey;

// The world of an updater under test: a temporary app data folder, the fake update storage
// signing with a test release key, a manual clock, and a process standing in for the app, which
// an installer waits for. It ends that process when it goes; a test that started an installer
// waits for it (waitForInstaller) before the rig and its folders go.
class UpdateRig
{
public:
    // `installFolder` is relative to the temporary folder.
    UpdateRig(const TestReleaseKey &key, const QString &installFolder);
    ~UpdateRig();

    UpdateRig(const UpdateRig &) = delete;
    UpdateRig &operator=(const UpdateRig &) = delete;

    bool started() const { return app.state() == QProcess::Running; }
    QString updatesFolder() const { return appData.appFolder() + QStringLiteral("/updates"); }
    QString installFolder() const { return appData.path(m_installFolder); }

    // An updater's settings here: these folders, the storage, the test key, the stand-in's
    // process, and an exit that is only counted (`exits`).
    UpdateServiceSettings settings(const QString &currentVersion = QStringLiteral("1.1.2"));
    // The stand-in app ends, as the app does once an install has started.
    void endApp();
    // Whether an installer started from `scriptPath` is done within a minute.
    static bool waitForInstaller(const QString &scriptPath);

    TempAppData appData;
    FakeUpdateStorage storage;
    ManualClock clock;
    QProcess app;
    int exits = 0;

private:
    const TestReleaseKey &m_key;
    QString m_installFolder;
};
