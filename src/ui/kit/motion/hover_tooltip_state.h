#pragma once

#include "core/time/clock.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The timing of one hover tooltip: a wait after the pointer arrives, a quick rise, a slower fade
// when it leaves, and an immediate hide on a press. Runs on the clock of its engine's kit, so tests
// can step it.
class HoverTooltipState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int waitDuration READ waitDuration WRITE setWaitDuration NOTIFY waitDurationChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(double appearance READ appearance NOTIFY appearanceChanged)
    // The bubble's motion, from `appearance`: how far it still sits below its place, its scale about
    // its bottom centre, and its opacity.
    Q_PROPERTY(double lift READ lift NOTIFY appearanceChanged)
    Q_PROPERTY(double bubbleScale READ bubbleScale NOTIFY appearanceChanged)
    Q_PROPERTY(double bubbleOpacity READ bubbleOpacity NOTIFY appearanceChanged)

public:
    static constexpr int DefaultWaitMs = 380;
    static constexpr int RiseMs = 110;
    static constexpr int FadeMs = 260;
    static constexpr int FrameMs = 16;

    explicit HoverTooltipState(QObject *parent = nullptr);
    ~HoverTooltipState() override;

    int waitDuration() const { return m_waitMs; }
    void setWaitDuration(int ms);
    bool waiting() const { return m_showTimer != 0; }
    bool shown() const { return m_shown; }
    double appearance() const { return m_appearance; }
    double lift() const;
    double bubbleScale() const;
    double bubbleOpacity() const;

    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    Q_INVOKABLE void pointerPressed();

Q_SIGNALS:
    void waitDurationChanged();
    void waitingChanged();
    void shownChanged();
    void appearanceChanged();

private:
    void cancelShowTimer();
    void show();
    void animateTo(double target);
    void stopAnimation();
    void scheduleFrame();
    void frame();
    void setAppearance(double value);
    void setShown(bool shown);

    QObject m_guard;
    int m_waitMs = DefaultWaitMs;
    Clock *m_timerClock = nullptr;
    Clock::TimerId m_showTimer = 0;
    bool m_shown = false;
    double m_appearance = 0.0;

    // The running animation: from where and when it started, towards which end.
    Clock *m_animationClock = nullptr;
    Clock::TimerId m_frameTimer = 0;
    bool m_animating = false;
    double m_from = 0.0;
    double m_target = 0.0;
    qint64 m_startMs = 0;

    QEasingCurve m_riseCurve;
    QEasingCurve m_fadeCurve;
};
