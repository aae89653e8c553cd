#pragma once

#include "core/time/clock.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class SidebarScrollTracker;
Q_MOC_INCLUDE("sidebar_scroll_tracker.h")

// When the flyout of a sidebar tile (or of the logo) shows, and how far it has unfolded. Pointing
// at the rail square or at the flyout keeps it open; leaving both closes it after a short grace,
// so the pointer can cross the gap between them. A tile opens nothing while its list is still
// scrolling, and brings itself fully into view first. Runs on the clock of its engine's kit unless
// it is given one.
class SidebarFlyoutState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool squareHovered READ squareHovered WRITE setSquareHovered NOTIFY hoverChanged)
    Q_PROPERTY(bool flyoutHovered READ flyoutHovered WRITE setFlyoutHovered NOTIFY hoverChanged)
    // The rail square is cut off at an edge of the list's visible area by more than half a pixel.
    Q_PROPERTY(bool cutOff READ cutOff WRITE setCutOff NOTIFY cutOffChanged)
    // The list whose scrolling this follows; none for the logo, which has no scroll rules.
    Q_PROPERTY(SidebarScrollTracker *scrollTracker READ scrollTracker WRITE setScrollTracker NOTIFY scrollTrackerChanged)
    Q_PROPERTY(int openDuration READ openDuration WRITE setOpenDuration NOTIFY durationsChanged)
    Q_PROPERTY(int closeDuration READ closeDuration WRITE setCloseDuration NOTIFY durationsChanged)
    Q_PROPERTY(bool overlayShown READ overlayShown NOTIFY overlayShownChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    // 0 to 1 in time; `expansion` is the same run through the curve of its direction.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double expansion READ expansion NOTIFY progressChanged)
    Q_PROPERTY(bool timerPending READ timerPending NOTIFY timerPendingChanged)

public:
    static constexpr qint64 CloseGraceMs = 70;
    static constexpr qint64 ScrollQuietMs = 260;
    static constexpr qint64 ReopenAfterScrollMs = 270;
    static constexpr int DefaultOpenMs = 230;
    static constexpr int DefaultCloseMs = 520;
    static constexpr int FrameMs = 16;

    explicit SidebarFlyoutState(QObject *parent = nullptr);
    explicit SidebarFlyoutState(Clock &clock, QObject *parent = nullptr);
    ~SidebarFlyoutState() override;

    bool squareHovered() const { return m_squareHovered; }
    void setSquareHovered(bool hovered);
    bool flyoutHovered() const { return m_flyoutHovered; }
    void setFlyoutHovered(bool hovered);
    bool cutOff() const { return m_cutOff; }
    void setCutOff(bool cutOff);
    SidebarScrollTracker *scrollTracker() const { return m_tracker; }
    void setScrollTracker(SidebarScrollTracker *tracker);
    int openDuration() const { return m_openMs; }
    void setOpenDuration(int ms);
    int closeDuration() const { return m_closeMs; }
    void setCloseDuration(int ms);

    bool overlayShown() const { return m_overlayShown; }
    bool opening() const { return m_opening; }
    double progress() const { return m_progress; }
    double expansion() const;
    bool timerPending() const { return m_timer != 0; }

    // A tap or a secondary click: closed at once, without the closing motion.
    Q_INVOKABLE void closeNow();

Q_SIGNALS:
    void hoverChanged();
    void cutOffChanged();
    void scrollTrackerChanged();
    void durationsChanged();
    void overlayShownChanged();
    void openingChanged();
    void progressChanged();
    void timerPendingChanged();
    // The square must scroll fully into view before the flyout may open.
    void scrollIntoViewRequested();

private:
    void evaluate();
    void onListScrolled();
    void startTimer(qint64 delayMs, std::function<void()> callback);
    void cancelTimer();
    void runForward();
    void runBack();
    void animate(bool forward);
    void stopAnimation();
    void scheduleFrame();
    void frame();
    void setProgress(double progress);
    void setOverlayShown(bool shown);
    void setOpening(bool opening);
    Clock &clock() const;

    bool m_squareHovered = false;
    bool m_flyoutHovered = false;
    bool m_cutOff = false;
    QPointer<SidebarScrollTracker> m_tracker;
    QMetaObject::Connection m_trackerConnection;
    int m_openMs = DefaultOpenMs;
    int m_closeMs = DefaultCloseMs;

    bool m_overlayShown = false;
    bool m_opening = false;
    double m_progress = 0.0;
    bool m_animating = false;
    double m_from = 0.0;
    double m_target = 0.0;
    qint64 m_startMs = 0;

    Clock *m_ownClock = nullptr;
    // Timers run on the clock they were set on, even if the kit swaps clocks meanwhile.
    Clock *m_timerClock = nullptr;
    Clock::TimerId m_timer = 0;
    Clock *m_frameClock = nullptr;
    Clock::TimerId m_frameTimer = 0;
    QObject m_guard;

    QEasingCurve m_forwardCurve;
    QEasingCurve m_backCurve;
};
