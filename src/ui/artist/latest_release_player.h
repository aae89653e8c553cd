#pragma once

#include "app/store/app_store.h"
#include "core/records/collection.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


// The play button of the "Latest release" card: loads the release's songs from its source and plays
// them from the first. Busy meanwhile (a second press does nothing), and not busy again on every
// path; a release that fails to load or has no songs just stops being busy, with no message.
class LatestReleasePlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LatestReleasePlayer(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void play(const Collection &release);

Q_SIGNALS:
    void storeChanged();
    void busyChanged();

private:
    static QCoro::Task<void> loadAndPlay(QPointer<LatestReleasePlayer> self, QPointer<AppStore> store, Collection release);
    static QCoro::Task<QList<Track>> songsOf(QPointer<AppStore> store, Collection release);
    void setBusy(bool busy);

    QPointer<AppStore> m_store;
    bool m_busy = false;
};
