#pragma once

#include "player/player_interface.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>


// What the Play on button shows: active while a Connect device or a local output is chosen, and
// the tooltip naming where songs play.
class PlayOnButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // The Connect device's name, else the chosen output's; empty for the default output.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

public:
    using QObject::QObject;

    PlayerInterface *player() const { return m_player; }
    void setPlayer(PlayerInterface *player);
    bool active() const { return hasChoice(); }
    QString name() const;
    QString tooltip() const { return tooltipFor(name()); }

    static QString tooltipFor(const QString &name);

Q_SIGNALS:
    void changed();

private:
    bool hasChoice() const;

    QPointer<PlayerInterface> m_player;
    QMetaObject::Connection m_outputChanges;
};
