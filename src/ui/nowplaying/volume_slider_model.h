#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")

// The rules of the player bar's volume slider: the level colour ramp, the tooltip percentage, the
// speaker icon, and the volume a tap, a drag or a wheel notch asks the Player for.
class VolumeSliderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY volumeChanged)
    Q_PROPERTY(int speakerWaves READ speakerWaves NOTIFY volumeChanged)
    // The volume as a screen reader's slider shows it: 0 to 100.
    Q_PROPERTY(double percent READ percent NOTIFY volumeChanged)
    Q_PROPERTY(double stepPercent READ stepPercent CONSTANT)

public:
    static constexpr double SliderWidth = 84;
    // One wheel notch (120 eighths of a degree) moves the volume this much; so does one press of
    // an arrow key or the accessibility's increase and decrease.
    static constexpr double WheelStep = 0.05;

    explicit VolumeSliderModel(QObject *parent = nullptr);

    PlayerInterface *player() const;
    void setPlayer(PlayerInterface *player);

    double volume() const { return m_volume; }
    QString percentText() const { return percentLabel(m_volume); }
    // 0: the muted speaker, 1: one sound wave, 2: two.
    int speakerWaves() const { return speakerWavesFor(m_volume); }
    double percent() const { return m_volume * 100; }
    double stepPercent() const { return WheelStep * 100; }

    // A tap or drag at x over the slider.
    Q_INVOKABLE void setAt(double x, double width = SliderWidth);
    // A wheel turn, as Qt reports it: angleDelta().y(), positive away from the user (louder).
    Q_INVOKABLE void wheel(double angleDeltaY);
    Q_INVOKABLE void toggleMute();
    // From the keyboard or a screen reader: a level in percent, or one step up (direction > 0) or down.
    Q_INVOKABLE void setPercent(double percent);
    Q_INVOKABLE void step(int direction);
    Q_INVOKABLE QColor levelColourAt(double value) const { return levelColour(value); }
    // The speaker's colour: the muted grey leaning to the level colour, fully while hovered.
    Q_INVOKABLE QColor iconColour(double value, bool hovered) const;

    static QColor levelColour(double value);
    static QString percentLabel(double value);
    static int speakerWavesFor(double value);
    static double tapVolume(double x, double width);
    static double wheelVolume(double value, double angleDeltaY);

Q_SIGNALS:
    void playerChanged();
    void volumeChanged();
    // The volume the slider asked for (the Player clamps it).
    void volumeRequested(double level);

private:
    void request(double level);
    void readPlayer();

    QPointer<PlayerInterface> m_player;
    QMetaObject::Connection m_volumeConnection;
    double m_volume = 0;
};
