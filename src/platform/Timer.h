#pragma once

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class ManualClock;

/// A window timer: interval in ms, enabled or not, a tick callback. Backed by QTimer, or by the manual
/// clock when one is installed (tests), so that ticks come in a fixed order without sleeping.
class Timer {
public:
    using Tick = std::function<void()>;

    explicit Timer(int intervalMs = 0, Tick tick = {});
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setTick(Tick tick) { m_tick = std::move(tick); }
    /// Takes effect at once: a running timer starts its new interval now.
    void setInterval(int ms);
    int interval() const { return m_interval; }
    /// Enabling a timer that already runs leaves its ticks where they were.
    void setEnabled(bool on);
    /// Enables the timer with a full interval from now, running or not.
    void restart();
    bool isEnabled() const { return m_enabled; }

private:
    friend class ManualClock;
    void fire();
    void stop();

    int m_interval;
    bool m_enabled = false;
    Tick m_tick;
    std::unique_ptr<QTimer> m_qtimer;
    ManualClock* m_clock = nullptr;
    long long m_due = 0;
};

/// Drives every timer created while it exists: advance(ms) fires the ticks that fall due, in time order.
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(long long ms);
    long long now() const { return m_now; }

    static ManualClock* active() { return s_active; }

private:
    friend class Timer;
    void add(Timer* timer);
    void remove(Timer* timer);

    static ManualClock* s_active;
    long long m_now = 0;
    std::vector<Timer*> m_timers;
};
