#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A page header that scrolls away under a sticky bar: fed the page list's scroll position, it
// gives how far the header's background moves down (parallax), how far its foreground picture
// moves up, and whether the list has scrolled past the header so the sticky bar shows. Each value
// notifies only when it changes, so scrolling redraws only what follows it.
class CollapsingHeaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY scrollOffsetChanged)
    // The sticky bar shows once the list is scrolled strictly further than this (px).
    Q_PROPERTY(double collapseAfter READ collapseAfter WRITE setCollapseAfter NOTIFY collapseAfterChanged)
    Q_PROPERTY(double backgroundParallax READ backgroundParallax WRITE setBackgroundParallax NOTIFY scrollOffsetChanged)
    Q_PROPERTY(double foregroundParallax READ foregroundParallax WRITE setForegroundParallax NOTIFY scrollOffsetChanged)
    Q_PROPERTY(double backgroundShift READ backgroundShift NOTIFY scrollOffsetChanged)
    Q_PROPERTY(double foregroundShift READ foregroundShift NOTIFY scrollOffsetChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY collapsedChanged)

public:
    explicit CollapsingHeaderState(QObject *parent = nullptr);

    double scrollOffset() const { return m_offset; }
    void setScrollOffset(double offset);
    double collapseAfter() const { return m_collapseAfter; }
    void setCollapseAfter(double limit);
    double backgroundParallax() const { return m_backgroundParallax; }
    void setBackgroundParallax(double factor);
    double foregroundParallax() const { return m_foregroundParallax; }
    void setForegroundParallax(double factor);

    // Down by the background's share of the offset.
    double backgroundShift() const { return m_backgroundParallax * m_offset; }
    // Up (negative) by the foreground's share.
    double foregroundShift() const { return -m_foregroundParallax * m_offset; }
    bool collapsed() const { return m_collapsed; }

Q_SIGNALS:
    void scrollOffsetChanged();
    void collapsedChanged();
    void collapseAfterChanged();

private:
    void updateCollapsed();

    double m_offset = 0;
    double m_collapseAfter = 310;
    double m_backgroundParallax = 0.35;
    double m_foregroundParallax = 0.08;
    bool m_collapsed = false;
};
