#pragma once

#include "core/time/clock.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

// The Explore/Trending switch of the top bar: which tab is selected, the indicator sliding
// between them, how often each tab became selected (the icons play on each), and the nudge that
// pulses the dot on Trending once a minute while Explore shows and the user is active. The view
// runs the slide and the nudge animations when asked and writes their progress back.
class ExploreTrendingPillState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0 Explore, 1 Trending, -1 neither (another page, or an artist or release page on top).
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY inputsChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(bool userActive READ userActive WRITE setUserActive NOTIFY inputsChanged)

    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(int exploreCount READ exploreCount NOTIFY selectionChanged)
    Q_PROPERTY(int trendingCount READ trendingCount NOTIFY selectionChanged)
    Q_PROPERTY(double slideProgress READ slideProgress WRITE setSlideProgress NOTIFY indicatorChanged)
    Q_PROPERTY(double indicatorPosition READ indicatorPosition NOTIFY indicatorChanged)
    Q_PROPERTY(double indicatorLeft READ indicatorLeft NOTIFY indicatorChanged)
    Q_PROPERTY(double indicatorWidth READ indicatorWidth NOTIFY indicatorChanged)
    Q_PROPERTY(QColor indicatorColourA READ indicatorColourA NOTIFY indicatorChanged)
    Q_PROPERTY(QColor indicatorColourB READ indicatorColourB NOTIFY indicatorChanged)
    Q_PROPERTY(double exploreCover READ exploreCover NOTIFY indicatorChanged)
    Q_PROPERTY(double trendingCover READ trendingCover NOTIFY indicatorChanged)

    Q_PROPERTY(bool nudgeTimerActive READ nudgeTimerActive NOTIFY nudgeChanged)
    Q_PROPERTY(double nudgeProgress READ nudgeProgress WRITE setNudgeProgress NOTIFY nudgeChanged)
    Q_PROPERTY(bool nudgeRunning READ nudgeRunning WRITE setNudgeRunning NOTIFY nudgeChanged)

public:
    static constexpr double TabWidth = 132;
    static constexpr double MaxStretch = 46;
    static constexpr qint64 NudgeIntervalMs = 60000;
    static constexpr int SlideDurationMs = 560;
    static constexpr int NudgeDurationMs = 1400;

    // Timers run on the clock of the kit of the engine that makes it, unless one is given.
    explicit ExploreTrendingPillState(QObject *parent = nullptr);
    ExploreTrendingPillState(Clock &clock, QObject *parent = nullptr);
    ~ExploreTrendingPillState() override;

    int index() const { return m_index; }
    void setIndex(int index);
    bool motion() const { return m_motion; }
    void setMotion(bool on);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool userActive() const { return m_userActive; }
    void setUserActive(bool active);

    int selectedIndex() const { return m_selected; }
    int exploreCount() const { return m_exploreCount; }
    int trendingCount() const { return m_trendingCount; }
    double slideStart() const { return m_slideStart; }
    double slideTarget() const { return m_slideTarget; }
    double slideProgress() const { return m_slideProgress; }
    void setSlideProgress(double progress);
    bool sliding() const { return m_sliding; }

    double indicatorPosition() const;
    double stretch() const;
    double indicatorLeft() const;
    double indicatorWidth() const { return TabWidth + stretch(); }
    QColor indicatorColourA() const;
    QColor indicatorColourB() const;
    double exploreCover() const;
    double trendingCover() const;

    bool nudgeTimerActive() const;
    double nudgeProgress() const { return m_nudgeProgress; }
    void setNudgeProgress(double progress);
    bool nudgeRunning() const { return m_nudgeRunning; }
    void setNudgeRunning(bool running);

Q_SIGNALS:
    void inputsChanged();
    void selectionChanged();
    void indicatorChanged();
    void nudgeChanged();
    // The view runs the slide from 0 over SlideDurationMs.
    void slideStarted();
    // The view runs the nudge animation over NudgeDurationMs.
    void nudgeStarted();
    // The view stops the nudge; the dot rests.
    void nudgeStopped();

private:
    void rebuild();
    void updateSelection();
    void restUnseenNudge();
    void updateNudge();
    void nudge();
    Clock &clock() const;

    Clock *m_clock = nullptr;
    std::unique_ptr<ClockRepeatingTimer> m_nudgeTimer;
    int m_index = -1;
    bool m_motion = true;
    bool m_shown = true;
    bool m_userActive = true;
    int m_selected = -1;
    int m_exploreCount = 0;
    int m_trendingCount = 0;
    double m_slideStart = 0;
    double m_slideTarget = 0;
    double m_slideProgress = 1;
    bool m_sliding = false;
    double m_nudgeProgress = 1;
    bool m_nudgeRunning = false;
};
