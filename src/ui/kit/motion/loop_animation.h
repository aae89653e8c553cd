#pragma once

#include "ui/kit/motion/animation_clock.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class KitEnvironment;

// A phase that goes round from 0 to 1 once a period, driven by the animation clock. Painters use
// it as their repaint trigger and read `phase`. The phase survives stop and start.
class LoopAnimation : public QObject, public AnimationClock::Listener
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool smooth READ smooth WRITE setSmooth NOTIFY smoothChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Forward, Completed };
    Q_ENUM(Status)

    // On the animation clock of the kit of the engine that makes it, following its environment
    // when that swaps clocks; outside an engine it never runs.
    explicit LoopAnimation(QObject *parent = nullptr);
    // On the environment's animation clock, likewise.
    explicit LoopAnimation(KitEnvironment &environment, QObject *parent = nullptr);
    // On a clock of the caller's own.
    LoopAnimation(AnimationClock &clock, int periodMs, bool smooth = false, QObject *parent = nullptr);
    ~LoopAnimation() override;

    int period() const { return m_periodMs; }
    void setPeriod(int periodMs);
    bool smooth() const { return m_smooth; }
    void setSmooth(bool smooth);
    bool isRunning() const { return m_registeredOn != nullptr; }
    void setRunning(bool running);
    double phase() const { return m_phase; }
    Status status() const { return isRunning() ? Forward : Completed; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    void animationTick(double dtSeconds) override;

Q_SIGNALS:
    void periodChanged();
    void smoothChanged();
    void runningChanged();
    void phaseChanged();
    void statusChanged(LoopAnimation::Status status);

private:
    AnimationClock *targetClock();
    void useEnvironment(KitEnvironment *environment);
    void followEnvironmentClock();

    QPointer<AnimationClock> m_ownClock;
    bool m_usesOwnClock = false;
    QPointer<KitEnvironment> m_environment;
    bool m_environmentSought = false;
    AnimationClock *m_registeredOn = nullptr;
    int m_periodMs = 1000;
    bool m_smooth = false;
    double m_phase = 0.0;
};
