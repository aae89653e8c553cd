#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppStore;

// Keeps the kit's environment in step with the store (theme, motion, mode, Spotify link, user;
// the shell feeds the private-session look, which changes under its banner) and carries the kit's page requests back to the store.
class KitFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit KitFeed(QObject *parent = nullptr);

    QObject *store() const;
    void setStore(QObject *store);
    // Copies the store's values into the kit's environment now.
    void update();

Q_SIGNALS:
    void storeChanged();

private:
    QPointer<AppStore> m_store;
};
