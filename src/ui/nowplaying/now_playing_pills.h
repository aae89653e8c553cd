#pragma once

#include "core/records/track.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")

// The information pills under the big title, in order: where the song plays ("Playing on " a
// Connect device, else "On " the chosen output), its label, its genre, its plays and its length.
class NowPlayingPills : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY changed)
    Q_PROPERTY(Track track READ track WRITE setTrack NOTIFY changed)
    Q_PROPERTY(QStringList pills READ pills NOTIFY changed)

public:
    using QObject::QObject;

    PlayerInterface *player() const;
    void setPlayer(PlayerInterface *player);
    Track track() const { return m_track; }
    void setTrack(const Track &track);
    QStringList pills() const;

    static QStringList pillsFor(const Track &track, const std::optional<QString> &connectDevice,
                                const std::optional<QString> &localOutput);

Q_SIGNALS:
    void changed();

private:
    QPointer<PlayerInterface> m_player;
    QMetaObject::Connection m_outputConnection;
    Track m_track;
};
