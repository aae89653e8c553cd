#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class KitContext;
class StoreTrackActions;

// Keeps the kit's environment in step with the store (theme, motion, mode, Spotify link, user;
// the shell feeds the private-session look, which changes under its banner), gives the song rows and
// menus their way into the store and the player, and carries the kit's page requests back to the store.
// It feeds the kit of the engine that makes it, or the one it is given.
class KitFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit KitFeed(QObject *parent = nullptr);
    explicit KitFeed(KitContext &kit, QObject *parent = nullptr);
    ~KitFeed() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    // Copies the store's values into the kit's environment now.
    void update();

Q_SIGNALS:
    void storeChanged();

private:
    KitContext *kit();
    // Takes the rows' actions and the cover registrar back from the kit and the store.
    void release();

    QPointer<KitContext> m_kit;
    QPointer<AppStore> m_store;
    std::unique_ptr<StoreTrackActions> m_trackActions;
};
