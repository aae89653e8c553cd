#pragma once

#include <QObject>
#include <QtGlobal>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Clock;

// What the sleep-timer button and panel show for the store's timer: the minutes left, the chip,
// the tooltip and status texts, the choices on offer, and where the popover stands.
class SleepTimerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Milliseconds until a timed pause; negative without one.
    Q_PROPERTY(qint64 remainingMs READ remainingMs WRITE setRemainingMs NOTIFY changed)
    Q_PROPERTY(bool endOfSong READ endOfSong WRITE setEndOfSong NOTIFY changed)
    Q_PROPERTY(bool hasTrack READ hasTrack WRITE setHasTrack NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(int minutesLeft READ minutesLeft NOTIFY changed)
    Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)

public:
    // Choice values: minutes, the end of the song, and off.
    static constexpr int EndOfSongChoice = -1;
    static constexpr int OffChoice = 0;
    static constexpr double PanelWidth = 292;
    static constexpr double PanelMargin = 12;

    // The close after a choice runs on the clock of its engine's kit, or on one of the caller's own.
    explicit SleepTimerModel(QObject *parent = nullptr);
    explicit SleepTimerModel(Clock &clock, QObject *parent = nullptr);

    qint64 remainingMs() const { return m_remainingMs; }
    void setRemainingMs(qint64 ms);
    bool endOfSong() const { return m_endOfSong; }
    void setEndOfSong(bool on);
    bool hasTrack() const { return m_hasTrack; }
    void setHasTrack(bool has);

    bool active() const { return m_remainingMs >= 0 || m_endOfSong; }
    int minutesLeft() const { return minutesLeftFor(m_remainingMs); }
    QString chipText() const;
    QString tooltipText() const;
    QString statusText() const;
    // {label, value, wide, icon} for each chip on offer.
    QVariantList choices() const;

    // Whether the chip of `value` shows as chosen; `picked` is the panel's own choice or undefined.
    Q_INVOKABLE bool isSelected(int value, const QVariant &picked) const;
    Q_INVOKABLE double panelLeft(double buttonCentreX, double windowWidth) const;
    Q_INVOKABLE double arrowLeft(double anchorX) const;

    // The popover's transition at the route's value t (0..1): the eased progress d (slide and
    // scale) and the early-ending fade.
    Q_INVOKABLE double transitionProgress(double t, bool opening) const;
    Q_INVOKABLE double transitionOpacity(double t) const;
    // closeRequested() 220 ms after a choice; a later call starts again.
    Q_INVOKABLE void closeAfterChoice();

    // Whole seconds divided by 60, rounded up; 0 without time left.
    static int minutesLeftFor(qint64 remainingMs);

    static constexpr qint64 CloseDelayMs = 220;

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    qint64 m_remainingMs = -1;
    bool m_endOfSong = false;
    bool m_hasTrack = false;
    Clock *m_ownClock = nullptr;
    Clock *m_closeClock = nullptr;
    quint64 m_closeTimer = 0;
};
