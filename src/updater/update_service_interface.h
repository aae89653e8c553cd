#pragma once

#include "core/notify/property_change_relay.h"
#include "updater/check/update_manifest.h"
#include "updater/update_status.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The updater as the Settings page's updates card shows and drives it: what it is doing, the
// download's progress, the release found, the sentence of a failure, and the install. `changed`
// follows every change; each property also has its own signal. The UpdateService implements it.
class UpdateServiceInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ updateStatus NOTIFY statusChanged)
    // 0 to 1 while a download runs.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool hasManifest READ hasManifest NOTIFY hasManifestChanged)
    // The release the last check found; empty fields before one was found.
    Q_PROPERTY(UpdateManifest manifest READ manifestOrEmpty NOTIFY manifestChanged)
    // "" when nothing failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The version the last install brought, reported once after it; else "".
    Q_PROPERTY(QString updatedMarker READ updatedMarker NOTIFY updatedMarkerChanged)
    // The version running now ("1.1.2").
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)

public:
    // UpdateStatus under the names QML can use: `UpdateService.Ready`.
    enum class Status { Idle, Checking, UpToDate, Downloading, Ready, Failed };
    Q_ENUM(Status)
    static_assert(int(Status::Idle) == int(UpdateStatus::idle) && int(Status::Checking) == int(UpdateStatus::checking)
                  && int(Status::UpToDate) == int(UpdateStatus::upToDate) && int(Status::Downloading) == int(UpdateStatus::downloading)
                  && int(Status::Ready) == int(UpdateStatus::ready) && int(Status::Failed) == int(UpdateStatus::failed));

    using QObject::QObject;

    virtual UpdateStatus status() const = 0;
    Status updateStatus() const { return Status(int(status())); }
    virtual double progress() const = 0;
    virtual const std::optional<UpdateManifest> &manifest() const = 0;
    bool hasManifest() const { return manifest().has_value(); }
    UpdateManifest manifestOrEmpty() const { return manifest().value_or(UpdateManifest()); }
    virtual QString errorText() const = 0;
    virtual QString updatedMarker() const = 0;
    virtual QString currentVersion() const = 0;
    // Why the app's folder cannot take an update (a finished sentence); none when it can.
    virtual std::optional<QString> installRefusal() const = 0;
    // The app's folder holds an install that an update can replace.
    Q_INVOKABLE bool canInstallHere() const { return !installRefusal(); }

    // Starts a check, or joins the running one. Never fails: failures become the failed status.
    virtual QCoro::Task<void> check() = 0;
    // Installs the ready update and ends the app (started again when `restart`). Does nothing
    // unless an update is ready.
    Q_INVOKABLE virtual void apply(bool restart = true) = 0;

Q_SIGNALS:
    void changed();
    void statusChanged();
    void progressChanged();
    void hasManifestChanged();
    void manifestChanged();
    void errorTextChanged();
    void updatedMarkerChanged();

private:
    PropertyChangeRelay m_relay{this, &UpdateServiceInterface::changed};
};
