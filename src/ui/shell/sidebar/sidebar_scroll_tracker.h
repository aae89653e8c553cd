#pragma once

#include <QObject>
#include <QQmlEngine>

#include <limits>

class Clock;

// When the sidebar's library list last scrolled: one time for all of its tiles, which open no
// flyout while the list is still moving.
class SidebarScrollTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Long ago: the first pointing opens at once.
    static constexpr qint64 Never = std::numeric_limits<qint64>::min() / 4;

    // On the clock of the kit of the engine that makes it.
    explicit SidebarScrollTracker(QObject *parent = nullptr);
    // On a clock of the caller's own.
    explicit SidebarScrollTracker(Clock &clock, QObject *parent = nullptr);

    qint64 lastScrollMs() const { return m_lastScrollMs; }

    // The list's scroll position changed (by the user or by a tile bringing itself into view).
    Q_INVOKABLE void noteScrolled();

Q_SIGNALS:
    void scrolled();

private:
    Clock *m_clock = nullptr;
    qint64 m_lastScrollMs = Never;
};
