#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")

// The colours of the window buttons that follow the player: the Close button wears the current
// song's placeholder colour, the app's accent when nothing is loaded.
class WindowButtonsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QColor closeColour READ closeColour NOTIFY closeColourChanged)

public:
    explicit WindowButtonsModel(QObject *parent = nullptr);

    AppStore *store() const;
    void setStore(AppStore *store);
    QColor closeColour() const { return m_closeColour; }

    static QColor closeColourFor(const QString &trackId);

Q_SIGNALS:
    void storeChanged();
    void closeColourChanged();

private:
    void readPlayer();

    QPointer<AppStore> m_store;
    QColor m_closeColour;
};
