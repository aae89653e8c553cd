#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class StoreTrackActions;

// Keeps the kit's environment in step with the store (theme, motion, mode, Spotify link, user;
// the shell feeds the private-session look, which changes under its banner), gives the song rows and
// menus their way into the store and the player, and carries the kit's page requests back to the store.
class KitFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit KitFeed(QObject *parent = nullptr);
    ~KitFeed() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    // Copies the store's values into the kit's environment now.
    void update();

Q_SIGNALS:
    void storeChanged();

private:
    QPointer<AppStore> m_store;
    std::unique_ptr<StoreTrackActions> m_trackActions;
};
