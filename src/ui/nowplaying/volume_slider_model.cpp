/*
 * Turns taps, drags, wheel turns, keys and screen-reader levels into a wanted volume and passes it
 * to the Player through request(). The model never sets its own volume from a request: m_volume
 * changes only in readPlayer(), which runs when a player is set and on its volumeChanged, so the
 * slider shows what the Player holds. The static functions carry the arithmetic for colour, label,
 * icon and level, and need no Player.
 */
#include "volume_slider_model.h"

#include "player/player_interface.h"
#include "ui/kit/paint/canvas_geometry.h"

#include <algorithm>
#include <cmath>

VolumeSliderModel::VolumeSliderModel(QObject *parent)
    : QObject(parent)
{
}

PlayerInterface *VolumeSliderModel::player() const
{
    return m_player.data();
}

void VolumeSliderModel::setPlayer(PlayerInterface *player)
{
    if (player == m_player)
        return;
    // Cut before the pointer moves on; otherwise the former player would go on calling
    // readPlayer().
    disconnect(m_volumeConnection);
    m_player = player;
    if (player)
        m_volumeConnection = connect(player, &PlayerInterface::volumeChanged, this, &VolumeSliderModel::readPlayer);
    readPlayer();
    Q_EMIT playerChanged();
}

void VolumeSliderModel::readPlayer()
{
    // With the player gone the last volume stays, and no volumeChanged goes out.
    if (!m_player)
        return;
    m_volume = m_player->volume();
    Q_EMIT volumeChanged();
}

void VolumeSliderModel::setAt(double x, double width)
{
    request(tapVolume(x, width));
}

void VolumeSliderModel::wheel(double angleDeltaY)
{
    request(wheelVolume(m_volume, angleDeltaY));
}

void VolumeSliderModel::setPercent(double percent)
{
    // std::clamp lets NaN through, so it has to be stopped here.
    if (!std::isnan(percent))
        request(std::clamp(percent / 100, 0.0, 1.0));
}

void VolumeSliderModel::step(int direction)
{
    // Counts from the volume last read from the Player: at 0.98 a step up gives 1.03, clamped to
    // 1.
    if (direction != 0)
        request(std::clamp(m_volume + (direction > 0 ? WheelStep : -WheelStep), 0.0, 1.0));
}

void VolumeSliderModel::toggleMute()
{
    if (m_player)
        m_player->toggleMute();
}

void VolumeSliderModel::request(double level)
{
    // Goes out without a player too, and with the level as asked: a drag to x = 105 on a width of
    // 84 gives 1.25.
    Q_EMIT volumeRequested(level);
    if (m_player)
        m_player->setVolume(level);
}

QColor VolumeSliderModel::iconColour(double value, bool hovered) const
{
    return CanvasGeometry::mix(QColor(0x8A, 0x84, 0x78), levelColour(value), hovered ? 1.0 : 0.35);
}

QColor VolumeSliderModel::levelColour(double value)
{
    struct Stop {
        double at;
        QColor colour;
    };
    static const Stop stops[] = {{0.0, QColor(0x43, 0xB0, 0x6D)}, {0.5, QColor(0xF3, 0xC1, 0x3A)},
                                 {0.78, QColor(0xF0, 0x8A, 0x3C)}, {1.0, QColor(0xE0, 0x47, 0x3F)}};
    // NaN fails every comparison and would survive the clamp below.
    if (std::isnan(value))
        value = 0;
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        const Stop &lower = stops[i - 1];
        const Stop &upper = stops[i];
        // The first stop at or above the value ends its segment. 0.57 lies a quarter of the way
        // from 0.5 to 0.78, so t is 0.25, which the easing below turns into about 0.16. A negative
        // value clamps to the first colour.
        if (upper.at < value)
            continue;
        const double t = std::clamp((value - lower.at) / (upper.at - lower.at), 0.0, 1.0);
        return CanvasGeometry::mix(lower.colour, upper.colour, t * t * (3 - 2 * t));
    }
    // Reached only by values above 1.
    return stops[std::size(stops) - 1].colour;
}

QString VolumeSliderModel::percentLabel(double value)
{
    return QString::number(qint64(std::round(value * 100))) + QLatin1Char('%');
}

int VolumeSliderModel::speakerWavesFor(double value)
{
    if (value == 0)
        return 0;
    return value < 0.5 ? 1 : 2;
}

double VolumeSliderModel::tapVolume(double x, double width)
{
    return width > 0 ? x / width : 0;
}

double VolumeSliderModel::wheelVolume(double value, double angleDeltaY)
{
    // The downward scroll delta is the negative of Qt's angle delta.
    const double dy = -angleDeltaY;
    // A full notch up (120) takes 0.5 to 0.55, and a finer delta of 30 adds 0.0125. The result may
    // leave 0..1.
    return value - dy / 120.0 * WheelStep;
}
