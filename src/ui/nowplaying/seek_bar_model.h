#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlayerInterface;
Q_MOC_INCLUDE("player/player_interface.h")

// What the player bar's seek bar shows and does, from the Player's position, length and state
// and the pointer over the track: the value, both labels, the bubble, and the seek on a tap or at
// the end of a drag. Fractions of "none" are negative.
class SeekBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerInterface *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(double hoverFraction READ hoverFraction NOTIFY changed)
    Q_PROPERTY(bool showTotal READ showTotal WRITE setShowTotal NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(double bubbleFraction READ bubbleFraction NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString rightText READ rightText NOTIFY changed)
    Q_PROPERTY(QString bubbleText READ bubbleText NOTIFY changed)
    // The shown position and the song's length in seconds (0 without a known length): the slider
    // a screen reader sees.
    Q_PROPERTY(double seconds READ seconds NOTIFY changed)
    Q_PROPERTY(double lengthSeconds READ lengthSeconds NOTIFY changed)
    Q_PROPERTY(double stepSeconds READ stepSeconds CONSTANT)

public:
    // How far the arrow keys and the accessibility's increase and decrease move the song.
    static constexpr double StepSeconds = 5;

    explicit SeekBarModel(QObject *parent = nullptr);

    PlayerInterface *player() const;
    void setPlayer(PlayerInterface *player);

    bool known() const { return durationSeconds() > 0; }
    bool loading() const { return m_loading; }
    double value() const;
    bool dragging() const { return m_dragFraction >= 0; }
    double hoverFraction() const { return m_hoverFraction; }
    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool on);
    // The track is lit while the pointer is over it or a drag runs, once the length is known.
    bool active() const { return known() && (m_hoverFraction >= 0 || dragging()); }
    double bubbleFraction() const;
    QString elapsedText() const { return elapsedLabel(value(), durationSeconds(), m_loading); }
    QString rightText() const { return rightLabel(value(), durationSeconds(), m_loading, m_showTotal); }
    QString bubbleText() const;
    double seconds() const { return known() ? value() * durationSeconds() : 0; }
    double lengthSeconds() const { return known() ? durationSeconds() : 0; }
    double stepSeconds() const { return StepSeconds; }

    // Pointer input at x over a track `width` wide.
    Q_INVOKABLE void hover(double x, double width);
    Q_INVOKABLE void leave();
    Q_INVOKABLE void tap(double x, double width);
    Q_INVOKABLE void drag(double x, double width);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void toggleTotal();
    // From the keyboard or a screen reader: a seek to `seconds` (kept within the song), or one step
    // forward (direction > 0) or back from the shown position. Nothing without a known length.
    Q_INVOKABLE void seekToSeconds(double seconds);
    Q_INVOKABLE void step(int direction);

    // The position, length and loading flag by hand, for a bar without a Player.
    void setTimes(qint64 positionMs, qint64 durationMs, bool loading);

    static double fractionAt(double x, double width);
    // round(f x duration x 1000), halves away from zero.
    static qint64 seekMilliseconds(double fraction, double durationSeconds);
    static QString elapsedLabel(double value, double durationSeconds, bool loading);
    static QString rightLabel(double value, double durationSeconds, bool loading, bool showTotal);

Q_SIGNALS:
    void playerChanged();
    void changed();
    // A seek the bar asked for, in whole milliseconds.
    void seekRequested(qint64 positionMs);

private:
    double durationSeconds() const { return m_durationMs / 1000.0; }
    void readPlayer();
    void seekTo(double fraction);

    QPointer<PlayerInterface> m_player;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_durationConnection;
    QMetaObject::Connection m_positionConnection;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    bool m_loading = false;
    double m_dragFraction = -1;
    double m_hoverFraction = -1;
    bool m_showTotal = false;
};
