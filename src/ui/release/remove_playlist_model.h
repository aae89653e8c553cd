#pragma once

#include "core/records/collection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// The removal dialog of a playlist: delete mode for the user's own (no owner, or the signed-in
// user's), remove mode for someone else's. Its confirm takes the playlist out of the user's Spotify
// library (the same request in both modes), closes the dialog and leaves the playlist's page when
// it shows; a failure keeps the dialog open with the service's sentence.
class RemovePlaylistModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(Collection playlist READ playlist WRITE setPlaylist NOTIFY changed)
    Q_PROPERTY(bool deleteMode READ deleteMode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    // Where Spotify lets a user bring back a playlist they deleted.
    static inline const QString RecoverAddress = QStringLiteral("https://www.spotify.com/account/recover-playlist");

    explicit RemovePlaylistModel(QObject *parent = nullptr);

    AppStore *store() const;
    void setStore(AppStore *store);
    Collection playlist() const { return m_playlist; }
    void setPlaylist(const Collection &playlist);

    bool deleteMode() const;
    QString title() const;
    QString explanation() const;
    QString confirmLabel() const;
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    // The confirm button; nothing while a removal runs.
    Q_INVOKABLE void confirm();
    QCoro::Task<void> remove();

Q_SIGNALS:
    void changed();
    // The removal is done: the dialog closes.
    void finished();

private:
    QPointer<AppStore> m_store;
    Collection m_playlist;
    bool m_busy = false;
    QString m_error;
};
