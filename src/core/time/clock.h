#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>

// The app's one source of time. Code reads the time and sets its timers through a Clock, so that
// tests can run hours of timers in microseconds on a ManualClock.
class Clock
{
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;

    // Runs `callback` once after `delayMs` (0 or less: on the next turn of the event loop for the
    // system clock, on the next advance for the manual one). When `context` is destroyed first the
    // callback never runs.
    virtual TimerId singleShot(qint64 delayMs, QObject *context, std::function<void()> callback) = 0;
    // Cancels a timer that has not fired; unknown or fired ids are ignored.
    virtual void cancel(TimerId id) = 0;

    class SleepAwaiter
    {
    public:
        SleepAwaiter(Clock &clock, qint64 delayMs, QObject *context)
            : m_clock(clock), m_delayMs(delayMs), m_context(context) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_clock.singleShot(m_delayMs, m_context, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}

    private:
        Clock &m_clock;
        qint64 m_delayMs;
        QObject *m_context;
    };

    // `co_await clock.sleep(ms)`. With a context, a coroutine whose owner is gone is never resumed.
    SleepAwaiter sleep(qint64 delayMs, QObject *context = nullptr) { return SleepAwaiter(*this, delayMs, context); }

    // The process-wide real clock.
    static Clock &system();
};

// Repeats a callback every `intervalMs` on a Clock until stopped or destroyed.
class ClockRepeatingTimer
{
public:
    explicit ClockRepeatingTimer(Clock &clock);
    ~ClockRepeatingTimer();

    ClockRepeatingTimer(const ClockRepeatingTimer &) = delete;
    ClockRepeatingTimer &operator=(const ClockRepeatingTimer &) = delete;

    void start(qint64 intervalMs, std::function<void()> callback);
    void stop();
    bool isActive() const { return m_active; }

private:
    void schedule();

    Clock &m_clock;
    QObject m_guard;
    qint64 m_intervalMs = 0;
    std::function<void()> m_callback;
    Clock::TimerId m_timer = 0;
    bool m_active = false;
};
