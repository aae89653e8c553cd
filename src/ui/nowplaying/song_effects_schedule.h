#pragma once

#include "core/time/clock.h"
#include "ui/kit/motion/animation_clock.h"
#include "ui/kit/paint/song_effects_painter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// When and where the song effects of the now-playing overlay play. Each song draws one kind,
// needles or blooms, with even chances; bursts come on a one-shot timer (a first one 1.2 to 2.2 s
// after the song starts, then every 9.4 to 10.8 s for needles and 3.6 to 5.2 s for blooms) while
// the layer is enabled, and spawn only while the user is active. Effects are placed where they
// stay clear of the overlay's content (the keep-out rectangles). The layer's own clock runs on the
// animation clock only while effects live.
class SongEffectsSchedule : public QObject, public QQmlParserStatus, public AnimationClock::Listener
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool userActive READ userActive WRITE setUserActive NOTIFY userActiveChanged)
    Q_PROPERTY(QSizeF layerSize READ layerSize WRITE setLayerSize NOTIFY layerSizeChanged)
    Q_PROPERTY(QList<QRectF> keepOut READ keepOut WRITE setKeepOut NOTIFY keepOutChanged)
    // "SongFxKind.needles" or "SongFxKind.blooms".
    Q_PROPERTY(QString kindName READ kindName NOTIFY kindChanged)
    // The live effects as the painter takes them.
    Q_PROPERTY(QVariantList effects READ effectMaps NOTIFY effectsChanged)
    // The layer's time in seconds; the painter's repaint trigger.
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(bool clockRunning READ clockRunning NOTIFY timeChanged)

public:
    using Kind = SongEffectsPainter::Kind;
    using Effect = SongEffectsPainter::Effect;
    // A uniform number in [0, 1).
    using RandomSource = std::function<double()>;

    // On the kit of the engine that makes it (found when the component completes).
    explicit SongEffectsSchedule(QObject *parent = nullptr);
    // On the caller's clocks and random source.
    SongEffectsSchedule(Clock &clock, AnimationClock &animationClock, RandomSource random, QObject *parent = nullptr);
    ~SongEffectsSchedule() override;

    QString songId() const { return m_songId; }
    void setSongId(const QString &id);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool userActive() const { return m_userActive; }
    void setUserActive(bool active);
    QSizeF layerSize() const { return m_size; }
    void setLayerSize(const QSizeF &size);
    QList<QRectF> keepOut() const { return m_keepOut; }
    void setKeepOut(const QList<QRectF> &rectangles);

    Kind kind() const { return m_kind; }
    QString kindName() const;
    QList<Effect> effects() const { return m_effects; }
    QVariantList effectMaps() const;
    double time() const { return m_timeBase + m_elapsed; }
    bool clockRunning() const { return m_clockRunning; }
    bool timerPending() const { return m_timer != 0; }
    // The wait of the pending timer, in milliseconds; -1 without one.
    qint64 pendingWaitMs() const { return m_timer ? m_pendingWaitMs : -1; }

    void classBegin() override {}
    void componentComplete() override;
    void animationTick(double dtSeconds) override;

    // Placement, from the layer's size, its keep-out rectangles, the time now and a random source.
    static QList<Effect> spawnNeedles(const QSizeF &size, const QList<QRectF> &keepOut, double now,
                                      const RandomSource &random);
    static QList<Effect> spawnBlooms(const QSizeF &size, const QList<QRectF> &keepOut, double now,
                                     const RandomSource &random);
    // A needle's arc through two points, bulging away from the layer's centre.
    static Effect arcThrough(const QPointF &a, const QPointF &b, const QSizeF &size);

Q_SIGNALS:
    void songIdChanged();
    void enabledChanged();
    void userActiveChanged();
    void layerSizeChanged();
    void keepOutChanged();
    void kindChanged();
    void effectsChanged();
    void timeChanged();

private:
    void attach(Clock &clock, AnimationClock *animationClock);
    void chooseKind();
    void schedule(bool first);
    void cancelTimer();
    void fire();
    void spawnBurst();
    void startLayerClock();
    void stopLayerClock();
    double random();

    Clock *m_clock = nullptr;
    QPointer<AnimationClock> m_animationClock;
    RandomSource m_random;
    QString m_songId;
    bool m_songSeen = false;
    bool m_enabled = false;
    bool m_userActive = true;
    bool m_complete = false;
    QSizeF m_size;
    QList<QRectF> m_keepOut;
    Kind m_kind = Kind::Needles;
    QList<Effect> m_effects;
    Clock::TimerId m_timer = 0;
    qint64 m_pendingWaitMs = 0;
    double m_timeBase = 0;
    double m_elapsed = 0;
    bool m_clockRunning = false;
};
