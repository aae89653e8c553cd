#pragma once

#include "core/time/clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickWindow;

// The welcome greeting's one run: the seconds it has played, read from the kit's clock about
// sixty times a second, from 0 to `duration`; at the end it stops there and says so once. A
// stall of the window (a busy start) pauses it rather than skipping ahead: one reading moves it
// on by at most `MaxStepMs`.
class WelcomeGreetingRun : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr qint64 FrameMs = 16;
    static constexpr qint64 MaxStepMs = 100;

    // On the clock of the kit of the engine that makes it, unless one is given; it starts with
    // the first frame its window draws once it is complete (or, given a clock, at once).
    explicit WelcomeGreetingRun(QObject *parent = nullptr);
    explicit WelcomeGreetingRun(Clock &clock, QObject *parent = nullptr);
    ~WelcomeGreetingRun() override;

    void classBegin() override {}
    void componentComplete() override;

    double elapsed() const { return m_elapsed; }
    double duration() const;
    bool running() const { return m_timer != nullptr; }

Q_SIGNALS:
    void elapsedChanged();
    void runningChanged();
    // The run reached its end.
    void finished();

private:
    void start(Clock &clock);
    void startWithTheNextFrameOf(QQuickWindow *window);
    void tick();

    Clock *m_clock = nullptr;
    qint64 m_lastMs = 0;
    qint64 m_playedMs = 0;
    double m_elapsed = 0;
    std::unique_ptr<ClockRepeatingTimer> m_timer;
    QMetaObject::Connection m_frameWait;
};
